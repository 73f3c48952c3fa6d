#pragma once
// The ring-and-slot mechanism shared by the screen and the input chain: drivers in a ring in
// registration order, one entry slot per opcode, and the status protocol. A request type
// needs the fields opcode, driverData, procedure and status.

#include <cstdint>

#include "devices/out_chain.h"
#include "dos/heap.h"

template <class Request>
struct TDriverNode {
  void (*procedure)(Request* request) = nullptr;
  void* driverData = nullptr;  // what the driver made in the open handshake
  TDriverNode* next = nullptr;
};

template <class Request, int Slots>
struct TDriverRing {
  TDriverNode<Request>* head = nullptr;
  TDriverNode<Request>* tail = nullptr;
  TDriverNode<Request>* slot[Slots + 1] = {};  // by opcode 1..Slots; index 0 unused
};

// Offers request.procedure the open handshake that the caller has filled (name, param and
// whatever else the chain passes); adds it to the ring when it sets the accepted bit.
template <class Request, int Slots>
void RingRegister(TDriverRing<Request, Slots>& ring, Request& request) {
  request.opcode = 1;
  request.driverData = nullptr;
  request.status = 0;
  request.procedure(&request);  // directly: the ring plays no part in the handshake
  if (!(request.status & kStatusAccepted)) return;

  auto* node = HeapNew<TDriverNode<Request>>();
  if (!ring.head) {
    ring.head = ring.tail = node;
    for (int i = 1; i <= Slots; ++i) ring.slot[i] = node;
  }
  node->procedure = request.procedure;
  node->driverData = request.driverData;
  node->next = ring.head;
  ring.tail->next = node;
  ring.tail = node;
}

// Calls every driver of the ring once, beginning at the opcode's slot. The slot then moves
// one node along, or to the last driver that asked to be called first.
template <class Request, int Slots>
void RingDispatch(TDriverRing<Request, Slots>& ring, Request* request) {
  uint16_t opcode = request->opcode;
  if (opcode < 1 || opcode > Slots) return;
  TDriverNode<Request>* start = ring.slot[opcode];
  request->status = 0;
  if (!start) return;

  TDriverNode<Request>* nextStart = start->next;
  TDriverNode<Request>* p = start;
  do {
    request->driverData = p->driverData;
    p->procedure(request);
    if (request->status & kStatusCallFirst) {
      nextStart = p;
      request->status &= static_cast<uint16_t>(~kStatusCallFirst);
    }
    p = p->next;
  } while (p != start);
  ring.slot[opcode] = nextStart;
}
