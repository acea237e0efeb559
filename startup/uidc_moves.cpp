// The screen interface's moving objects: each scripted move walks its
// object along a path of points over time, one step a turn of the wait,
// computed from the time elapsed so that a late turn never slows a move.
// A move that ends by itself tells its object with "moveStopped".

#include "startup/uidc.h"

#include <cmath>
#include <new>

#include "objects/control.h"
#include "objects/names.h"
#include "objects/object.h"
#include "objects/redraw.h"
#include "script/exec_context.h"
#include "script/globals.h"
#include "startup/interface_globals.h"
#include "system/system.h"

TsMovingList::~TsMovingList()
{
    if (object != nullptr)
        object->Release();
    TsMemoryDeleteArray(points);
}

// The straight distance from point [p_from] to the next one of [p_points].
static double TsUIDCSegmentLength(const TsPoint *p_points, uint16_t p_from)
{
    double t_dx = double(p_points[p_from + 1].x) - p_points[p_from].x;
    double t_dy = double(p_points[p_from + 1].y) - p_points[p_from].y;
    return std::sqrt(t_dx * t_dx + t_dy * t_dy);
}

// Places [p_object] with its top-left corner at [p_left], [p_top], keeping its
// size: a control through its layer (so that it is redrawn), anything else
// through its rectangle.
static void TsUIDCPlaceObject(TsObject *p_object, int16_t p_left, int16_t p_top)
{
    TsRectangle t_rect = p_object->getrect();
    if (t_rect.x == p_left && t_rect.y == p_top)
        return;
    t_rect.x = p_left;
    t_rect.y = p_top;
    if (p_object->gettype() >= kTsObjectTypeGroup)
        static_cast<TsControl *>(p_object)->layer_setrect(t_rect, false);
    else
        p_object->setrect(t_rect);
}

// The left and top that centre [p_object] on [p_point] (halves of the size
// taken by an unsigned shift).
static void TsUIDCCentredOn(TsObject *p_object, const TsPoint &p_point, int16_t &r_left, int16_t &r_top)
{
    TsRectangle t_rect = p_object->getrect();
    r_left = int16_t(p_point.x - (t_rect.width >> 1));
    r_top = int16_t(p_point.y - (t_rect.height >> 1));
}

// Makes [p_entry]'s segment [p_segment] the current one: its delta and the
// position its end point gives.
static void TsUIDCStartSegment(TsMovingList *p_entry, TsObject *p_object, uint16_t p_segment)
{
    p_entry->segment = p_segment;
    p_entry->dx = double(p_entry->points[p_segment + 1].x) - p_entry->points[p_segment].x;
    p_entry->dy = double(p_entry->points[p_segment + 1].y) - p_entry->points[p_segment].y;
    TsUIDCCentredOn(p_object, p_entry->points[p_segment + 1], p_entry->endx, p_entry->endy);
}

TsMovingList *TsUIDC::findmove(TsObject *p_object) const
{
    if (m_moving == nullptr)
        return nullptr;
    TsDLlist *t_node = m_moving;
    do
    {
        TsMovingList *t_entry = static_cast<TsMovingList *>(t_node);
        if (t_entry->object->Get() == p_object)
            return t_entry;
        t_node = t_node->next();
    } while (t_node != m_moving);
    return nullptr;
}

void TsUIDC::unlinkmove(TsMovingList *p_entry, bool p_head_to_previous)
{
    TsDLlist *t_head = m_moving;
    TsDLlist *t_previous = p_entry->prev();
    p_entry->remove(t_head);
    // An entry that ends by itself hands the head to the one before it.
    if (p_head_to_previous && t_head != nullptr && m_moving == p_entry)
        t_head = t_previous;
    m_moving = t_head;
}

void TsUIDC::addmove(TsObject *p_object, TsPoint *p_points, uint16_t p_count, double &x_duration, bool p_waiting)
{
    if (p_count < 2)
    {
        TsMemoryDeleteArray(p_points);
        return;
    }
    if (TsMovingList *t_old = findmove(p_object))
    {
        unlinkmove(t_old, false);
        delete t_old;
    }
    // The move follows its object through a handle, which the object may
    // have to make: without one (or an entry) there is no move.
    TsMovingList *t_entry = new (std::nothrow) TsMovingList;
    TsObjectHandle *t_handle = t_entry != nullptr ? p_object->gethandle() : nullptr;
    if (t_handle == nullptr)
    {
        delete t_entry;
        TsMemoryDeleteArray(p_points);
        return;
    }
    t_entry->object = t_handle;
    t_entry->points = p_points;
    t_entry->lastpoint = uint16_t(p_count - 1);
    t_entry->waiting = p_waiting;
    TsUIDCStartSegment(t_entry, p_object, 0);
    {
        TsDLlist *t_head = m_moving;
        t_entry->appendto(t_head);
        m_moving = t_head;
    }

    double t_length = 0.0;
    for (uint16_t i = 0; i < t_entry->lastpoint; i++)
        t_length += TsUIDCSegmentLength(p_points, i);
    if (x_duration != 0.0)
        t_entry->speed = t_length / x_duration;
    else
    {
        t_entry->speed = Tsmovespeed != 0 ? double(Tsmovespeed) : 1.0;
        x_duration = t_length / t_entry->speed;
    }
    // A path of one place over and over (no length) ends at its first step.
    t_entry->duration = t_entry->speed > 0.0 ? TsUIDCSegmentLength(p_points, 0) / t_entry->speed : 0.0;

    int16_t t_left, t_top;
    TsUIDCCentredOn(p_object, p_points[0], t_left, t_top);
    TsUIDCPlaceObject(p_object, t_left, t_top);
    t_entry->starttime = m_lockmoves ? m_locktime : TsS_time();
}

void TsUIDC::stopmove(TsObject *p_object, bool p_finish)
{
    TsMovingList *t_entry = findmove(p_object);
    if (t_entry == nullptr)
        return;
    unlinkmove(t_entry, false);
    if (p_finish)
    {
        int16_t t_left, t_top;
        TsUIDCCentredOn(p_object, t_entry->points[t_entry->lastpoint], t_left, t_top);
        TsUIDCPlaceObject(p_object, t_left, t_top);
    }
    delete t_entry;
}

void TsUIDC::handlemoves(double p_now, double &x_eventtime)
{
    if (m_lockmoves || m_moving == nullptr)
        return;
    x_eventtime = p_now + Tssyncrate / 1000.0;

    // Every entry is visited once (and again for each segment it enters);
    // the objects whose moves ended hear "moveStopped" once the walk is done,
    // so that their handlers cannot change the ring under it.
    TsObjectHandle *t_stopped[16];
    uindex_t t_nstopped = 0;
    TsObjectHandle **t_more = nullptr;
    uindex_t t_nmore = 0;
    bool t_moved = false;

    uindex_t t_count = 0;
    {
        TsDLlist *t_node = m_moving;
        do
        {
            t_count++;
            t_node = t_node->next();
        } while (t_node != m_moving);
    }
    TsMovingList *t_entry = static_cast<TsMovingList *>(m_moving);
    for (uindex_t t_visit = 0; t_visit < t_count && m_moving != nullptr; t_visit++)
    {
        TsMovingList *t_next = static_cast<TsMovingList *>(t_entry->next());
        TsObject *t_object = t_entry->object->Get();
        if (t_object == nullptr)
        {
            // The object went without stopping its move.
            unlinkmove(t_entry, false);
            delete t_entry;
            t_entry = t_next;
            continue;
        }
        for (;;)
        {
            TsRectangle t_rect = t_object->getrect();
            double t_end = t_entry->starttime + t_entry->duration;
            bool t_finished = p_now >= t_end || (t_rect.x == t_entry->endx && t_rect.y == t_entry->endy);
            int16_t t_left, t_top;
            double t_leftover = 0.0;
            if (t_finished)
            {
                t_left = t_entry->endx;
                t_top = t_entry->endy;
                t_leftover = p_now - t_end;
            }
            else
            {
                double t_elapsed = p_now - t_entry->starttime;
                const TsPoint &t_start = t_entry->points[t_entry->segment];
                t_left = int16_t(t_start.x - (t_rect.width >> 1) +
                                 int32_t(std::trunc(t_entry->dx * t_elapsed / t_entry->duration)));
                t_top = int16_t(t_start.y - (t_rect.height >> 1) +
                                int32_t(std::trunc(t_entry->dy * t_elapsed / t_entry->duration)));
            }
            if (t_left != t_rect.x || t_top != t_rect.y)
            {
                TsUIDCPlaceObject(t_object, t_left, t_top);
                t_moved = true;
            }
            if (!t_finished)
                break;
            if (t_entry->segment + 1 < t_entry->lastpoint)
            {
                // Into the next segments, as far as the time left over goes.
                uint16_t t_segment = t_entry->segment;
                do
                {
                    t_segment++;
                    t_leftover -= TsUIDCSegmentLength(t_entry->points, t_segment) / t_entry->speed;
                } while (t_leftover > 0.0 && t_segment + 1 < t_entry->lastpoint);
                TsUIDCStartSegment(t_entry, t_object, t_segment);
                t_entry->starttime = p_now;
                t_entry->duration = -t_leftover;
                continue;
            }
            // The path is done.
            unlinkmove(t_entry, true);
            if (!t_entry->waiting)
            {
                TsObjectHandle *t_handle = t_entry->object->Retain();
                if (t_nstopped < 16)
                    t_stopped[t_nstopped++] = t_handle;
                else if (TsMemoryResizeArray(t_nmore + 1, t_more, t_nmore))
                    t_more[t_nmore - 1] = t_handle;
                else
                    t_handle->Release();
            }
            delete t_entry;
            break;
        }
        t_entry = t_next;
    }

    if (t_moved && Tsredrawupdatescreenneeded)
        TsRedrawDoUpdateScreen();

    for (uindex_t i = 0; i < t_nstopped + t_nmore; i++)
    {
        TsObjectHandle *t_handle = i < t_nstopped ? t_stopped[i] : t_more[i - t_nstopped];
        if (TsObject *t_object = t_handle->Get())
        {
            if (Tslockmessages)
                delaymessage(t_object, TsNAME("moveStopped"));
            else
                t_object->message(TsNAME("moveStopped"), nullptr, true, false, false);
        }
        t_handle->Release();
    }
    TsMemoryDeleteArray(t_more);
}

bool TsUIDC::listmoves(TsExecContext &ctxt, TsStringRef &r_list)
{
    TsAutoValueRef<__TsList> t_list;
    if (!TsListCreateMutable('\n', t_list.Out()))
        return false;
    if (m_moving != nullptr)
    {
        TsDLlist *t_node = m_moving;
        do
        {
            TsObject *t_object = static_cast<TsMovingList *>(t_node)->object->Get();
            t_node = t_node->next();
            if (t_object == nullptr)
                continue;
            TsAutoValue t_id;
            if (!t_object->names(kTsPropertyLongId, t_id.Out()) || !TsListAppend(t_list.Get(), t_id.Get()))
                return false;
        } while (t_node != m_moving);
    }
    return TsListCopyAsString(t_list.Get(), r_list);
}

void TsUIDC::setlockmoves(bool p_lock)
{
    if (p_lock == m_lockmoves)
        return;
    m_lockmoves = p_lock;
    double t_now = TsS_time();
    if (p_lock)
    {
        m_locktime = t_now;
        return;
    }
    // The moves resume where they stood when they were locked.
    if (m_moving != nullptr)
    {
        TsDLlist *t_node = m_moving;
        do
        {
            static_cast<TsMovingList *>(t_node)->starttime += t_now - m_locktime;
            t_node = t_node->next();
        } while (t_node != m_moving);
    }
}

void TsUIDC::freemoves()
{
    while (m_moving != nullptr)
    {
        TsMovingList *t_entry = static_cast<TsMovingList *>(m_moving);
        unlinkmove(t_entry, false);
        delete t_entry;
    }
}
