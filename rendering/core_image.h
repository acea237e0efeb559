// Start and stop of the system transition effects that visual effects can
// hand over to. There is no such service on this platform: visual effects
// use the engine's own transitions.

#ifndef TS_RENDERING_CORE_IMAGE_H
#define TS_RENDERING_CORE_IMAGE_H

// Start-up and shut-down call these once; both do nothing here.
void TsCoreImageRegister();
void TsCoreImageUnregister();

#endif
