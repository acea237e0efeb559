// A widget whose hook lives outside the floor's hooks header, and a
// callback parameter, which is no slot.

#ifndef TS_OBJECTS_WIDGET_H
#define TS_OBJECTS_WIDGET_H

class TsObject;

// The widget's click, set by the buttons at start.
typedef void (*TsWidgetClickHook)(TsObject *p_widget);
extern TsWidgetClickHook Tswidgetclickhook;

struct TsWidgetHooks
{
    // Set by the fields at start.
    bool (*wants_focus)(TsObject *p_widget);
};

// Calls [p_visit] with each widget.
void TsWidgetVisit(void (*p_visit)(TsObject *p_widget, void *p_context), void *p_context);

#endif
