#include "menu/startup.h"

int main(int argc, char** argv) { MenuMain(argc, argv); }
