// The dispatcher TsDispatch, the root of the object tree and the last
// station of the message path: what no object handled is offered to the
// back scripts here. So far it holds only that end of the path; stacks,
// stack files and the window entry points join it later.

#ifndef TS_STARTUP_DISPATCH_H
#define TS_STARTUP_DISPATCH_H

#include "objects/object.h"

class TsDispatch : public TsObject
{
public:
    TsDispatch() = default;

    // The end of the message path: the recursion guard, the back scripts
    // (a pass by any of them makes the message answer passed) and the
    // message watcher's report of a message nobody handled.
    Exec_stat handle(Handler_type p_type, TsNameRef p_name, TsParameter *p_params, TsObject *p_passing) override;
    TsObject *getstack() override { return Tsdefaultstackptr; }
};

// The one dispatcher, made by X_open and freed by X_close; null outside.
extern TsDispatch *Tsdispatcher;

#endif
