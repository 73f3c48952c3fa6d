#pragma once
// A crash for the tests of the terminal a faulty program leaves behind: a recursion without
// an end the compiler can see, until the stack runs out.

inline volatile bool stackOverflowStop = false;  // never set

inline int OverflowTheStack(int depth = 0) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (stackOverflowStop) return frame[0];
  return OverflowTheStack(depth + 1) + frame[0];
}
