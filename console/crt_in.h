#pragma once
// The built-in keyboard driver on the input chain.

#include "devices/in_chain.h"

void VCRTInDP(TInRequest* request);
