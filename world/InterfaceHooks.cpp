/*
 * Keeps gInterfaceHooks usable by putting a do-nothing object behind null.
 */
#include "world/InterfaceHooks.h"

namespace {
InterfaceHooks gSilentHooks;
}

InterfaceHooks* gInterfaceHooks = &gSilentHooks;

void SetInterfaceHooks(InterfaceHooks* hooks) { gInterfaceHooks = hooks ? hooks : &gSilentHooks; }
