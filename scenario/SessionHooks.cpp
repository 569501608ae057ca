/*
 * Keeps a pointer to the caller's hooks object, which must outlive its use.
 */
#include "scenario/SessionHooks.h"

namespace {

SessionHooks gNoHooks;
SessionHooks* gHooks = &gNoHooks;

}  // namespace

SessionHooks& GetSessionHooks() { return *gHooks; }

void SetSessionHooks(SessionHooks* hooks) { gHooks = hooks != nullptr ? hooks : &gNoHooks; }
