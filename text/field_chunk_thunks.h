// The thunks of the field's chunk rows: each takes the chunk target (the
// field, the card part, the range and, for keyed rows, the key) and calls
// one chunk accessor of the field with the range.

#ifndef TS_TEXT_FIELD_CHUNK_THUNKS_H
#define TS_TEXT_FIELD_CHUNK_THUNKS_H

#include "objects/object_chunk.h"
#include "text/field.h"

// The accessor is a template argument, so each accessor gets its own plain function with the call
// fixed at compile time. The void target must really point to a TsObjectChunkPtr whose object is a
// TsField: both casts are static and check nothing. TsPropertyOut<A> supplies the type of the
// caller's out slot, and its get turns that slot into the A & which the accessor fills.
template <typename A, void (TsField::*F)(TsExecContext &, uint32_t, int32_t, int32_t, A &)>
static void TsFieldChunkGetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyOut<A>::type r_value)
{
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    (static_cast<TsField *>(t_chunk->object)->*F)(ctxt, t_chunk->part_id, t_chunk->start, t_chunk->finish,
                                                  TsPropertyOut<A>::get(r_value));
}

// The mirror of the get thunk: TsPropertyIn<A> names the form in which the value arrives, and its
// get yields the A that the accessor takes by value.
template <typename A, void (TsField::*F)(TsExecContext &, uint32_t, int32_t, int32_t, A)>
static void TsFieldChunkSetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    (static_cast<TsField *>(t_chunk->object)->*F)(ctxt, t_chunk->part_id, t_chunk->start, t_chunk->finish,
                                                  TsPropertyIn<A>::get(p_value));
}

// For accessors that also report through r_mixed. The flag is handed on by reference untouched, so
// its value after the call is whatever the accessor left there; the thunk gives it no default.
template <typename A, void (TsField::*F)(TsExecContext &, uint32_t, int32_t, int32_t, bool &, A &)>
static void TsFieldChunkMixedGetThunk(TsExecContext &ctxt, void *p_target, bool &r_mixed,
                                      typename TsPropertyOut<A>::type r_value)
{
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    (static_cast<TsField *>(t_chunk->object)->*F)(ctxt, t_chunk->part_id, t_chunk->start, t_chunk->finish, r_mixed,
                                                  TsPropertyOut<A>::get(r_value));
}

// Needs no type parameter, because the element type is fixed at uint32_t. Count and array pointer
// both go through by reference, so the accessor itself sets the caller's two variables.
template <void (TsField::*F)(TsExecContext &, uint32_t, int32_t, int32_t, bool &, uindex_t &, uint32_t *&)>
static void TsFieldChunkMixedListGetThunk(TsExecContext &ctxt, void *p_target, bool &r_mixed, uindex_t &r_count,
                                          uint32_t *&r_values)
{
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    (static_cast<TsField *>(t_chunk->object)->*F)(ctxt, t_chunk->part_id, t_chunk->start, t_chunk->finish, r_mixed,
                                                  r_count, r_values);
}

template <void (TsField::*F)(TsExecContext &, uint32_t, int32_t, int32_t, uindex_t, uint32_t *)>
static void TsFieldChunkListSetThunk(TsExecContext &ctxt, void *p_target, uindex_t p_count, const uint32_t *p_values)
{
    // The thunk's list is const but the accessor's parameter is not, hence the cast below. An
    // accessor bound here must not write through the pointer, since the caller was promised an
    // unchanged list.
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    // The accessor reads the list and keeps none of it.
    (static_cast<TsField *>(t_chunk->object)->*F)(ctxt, t_chunk->part_id, t_chunk->start, t_chunk->finish, p_count,
                                                  const_cast<uint32_t *>(p_values));
}

// Keyed accessors take the key first, ahead of the part and the range, so they need thunks of
// their own. The key comes from the chunk target, not from a parameter of the thunk.
template <typename A, void (TsField::*F)(TsExecContext &, TsNameRef, uint32_t, int32_t, int32_t, bool &, A &)>
static void TsFieldChunkMixedArrayGetThunk(TsExecContext &ctxt, void *p_target, bool &r_mixed,
                                           typename TsPropertyOut<A>::type r_value)
{
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    (static_cast<TsField *>(t_chunk->object)->*F)(ctxt, t_chunk->key, t_chunk->part_id, t_chunk->start,
                                                  t_chunk->finish, r_mixed, TsPropertyOut<A>::get(r_value));
}

template <typename A, void (TsField::*F)(TsExecContext &, TsNameRef, uint32_t, int32_t, int32_t, A)>
static void TsFieldChunkArraySetThunk(TsExecContext &ctxt, void *p_target, typename TsPropertyIn<A>::type p_value)
{
    TsObjectChunkPtr *t_chunk = static_cast<TsObjectChunkPtr *>(p_target);
    (static_cast<TsField *>(t_chunk->object)->*F)(ctxt, t_chunk->key, t_chunk->part_id, t_chunk->start,
                                                  t_chunk->finish, TsPropertyIn<A>::get(p_value));
}

// The cast to TsPropertyThunk erases the signature, so the code that calls the thunk must cast it
// back to exactly the signature of the thunk template used here. What the compiler still checks is
// the accessor: m_type and m_method must fit the template's member pointer, or the row does not
// build.
#define TS_FIELD_CHUNK_GETTER(m_type, m_method)                                                                    \
    reinterpret_cast<TsPropertyThunk>(&TsFieldChunkGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_CHUNK_SETTER(m_type, m_method)                                                                    \
    reinterpret_cast<TsPropertyThunk>(&TsFieldChunkSetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_CHUNK_MIXED_GETTER(m_type, m_method)                                                              \
    reinterpret_cast<TsPropertyThunk>(&TsFieldChunkMixedGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_CHUNK_MIXED_LIST_GETTER(m_method)                                                                 \
    reinterpret_cast<TsPropertyThunk>(&TsFieldChunkMixedListGetThunk<&TsField::m_method>)
#define TS_FIELD_CHUNK_LIST_SETTER(m_method)                                                                       \
    reinterpret_cast<TsPropertyThunk>(&TsFieldChunkListSetThunk<&TsField::m_method>)
#define TS_FIELD_CHUNK_MIXED_ARRAY_GETTER(m_type, m_method)                                                        \
    reinterpret_cast<TsPropertyThunk>(&TsFieldChunkMixedArrayGetThunk<m_type, &TsField::m_method>)
#define TS_FIELD_CHUNK_ARRAY_SETTER(m_type, m_method)                                                              \
    reinterpret_cast<TsPropertyThunk>(&TsFieldChunkArraySetThunk<m_type, &TsField::m_method>)

#endif
