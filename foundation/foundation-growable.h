// The one growable array of plain values the engine keeps its queues, lists
// and byte buffers in: every size computation is checked and every block
// comes from the foundation's allocator, so that running out of memory (or a
// count too large for the address space) is an answer of false that leaves
// the array as it was, never an exception, and test builds can fail its
// allocations one by one.

#ifndef TS_FOUNDATION_GROWABLE_H
#define TS_FOUNDATION_GROWABLE_H

#include "foundation/foundation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// An array of [T] that grows geometrically (each element moves a bounded
// number of times). Elements are plain data, moved by copying their bytes;
// an array of owning pointers leaves freeing them to its owner. Indexes are
// the caller's to keep in range.
template <typename T> class TsGrowableArray
{
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved by copying their bytes");

public:
    TsGrowableArray() = default;
    // An array that never holds more than [p_limit] elements.
    explicit TsGrowableArray(size_t p_limit) : m_limit(p_limit < kMaxCount ? p_limit : kMaxCount) {}
    TsGrowableArray(const TsGrowableArray &) = delete;
    TsGrowableArray &operator=(const TsGrowableArray &) = delete;
    TsGrowableArray(TsGrowableArray &&p_other) noexcept { Adopt(p_other); }
    TsGrowableArray &operator=(TsGrowableArray &&p_other) noexcept
    {
        if (this != &p_other)
        {
            TsMemoryDeallocate(m_items);
            Adopt(p_other);
        }
        return *this;
    }
    ~TsGrowableArray() { TsMemoryDeallocate(m_items); }

    size_t Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    size_t Capacity() const { return m_capacity; }
    // The most elements the array may hold.
    size_t Limit() const { return m_limit; }

    T *Data() { return m_items; }
    const T *Data() const { return m_items; }
    T &operator[](size_t p_index) { return m_items[p_index]; }
    const T &operator[](size_t p_index) const { return m_items[p_index]; }
    T &First() { return m_items[0]; }
    T &Last() { return m_items[m_count - 1]; }
    const T &Last() const { return m_items[m_count - 1]; }
    T *begin() { return m_items; }
    T *end() { return m_items + m_count; }
    const T *begin() const { return m_items; }
    const T *end() const { return m_items + m_count; }

    // Makes room for [p_count] elements in all; false, the array unchanged,
    // when that passes the limit or memory runs out.
    [[nodiscard]] bool Reserve(size_t p_count)
    {
        if (p_count <= m_capacity)
            return true;
        if (p_count > m_limit)
            return false;
        // Doubling, but never past the limit: near it the block grows to
        // just what is asked.
        size_t t_capacity = m_capacity <= m_limit / 2 ? m_capacity * 2 : m_limit;
        if (t_capacity < kFirstCapacity)
            t_capacity = kFirstCapacity < m_limit ? kFirstCapacity : m_limit;
        if (t_capacity < p_count)
            t_capacity = p_count;
        size_t t_bytes = 0;
        if (__builtin_mul_overflow(t_capacity, sizeof(T), &t_bytes))
            return false;
        void *t_block = nullptr;
        if (!TsMemoryReallocate(m_items, t_bytes, t_block))
            return false;
        m_items = static_cast<T *>(t_block);
        m_capacity = t_capacity;
        return true;
    }

    // Makes room for [p_more] elements after those held.
    [[nodiscard]] bool ReserveMore(size_t p_more)
    {
        size_t t_total = 0;
        return !__builtin_add_overflow(m_count, p_more, &t_total) && Reserve(t_total);
    }

    // Appends [p_item]; false, the array unchanged, when it cannot grow.
    [[nodiscard]] bool Push(const T &p_item)
    {
        if (m_count == m_capacity)
        {
            // [p_item] may live in the block that moves.
            T t_item = p_item;
            if (!ReserveMore(1))
                return false;
            m_items[m_count++] = t_item;
            return true;
        }
        m_items[m_count++] = p_item;
        return true;
    }

    // Appends [p_count] elements copied from [p_items], which must not lie
    // inside this array; false, the array unchanged, when they do not fit.
    [[nodiscard]] bool Append(const T *p_items, size_t p_count)
    {
        if (p_count == 0)
            return true;
        if (!ReserveMore(p_count))
            return false;
        memcpy(static_cast<void *>(m_items + m_count), p_items, p_count * sizeof(T));
        m_count += p_count;
        return true;
    }

    // Inserts [p_item] before the element at [p_index] (at most the count);
    // false, the array unchanged, when it cannot grow.
    [[nodiscard]] bool Insert(size_t p_index, const T &p_item)
    {
        if (p_index > m_count)
            return false;
        T t_item = p_item;
        if (!ReserveMore(1))
            return false;
        memmove(static_cast<void *>(m_items + p_index + 1), m_items + p_index, (m_count - p_index) * sizeof(T));
        m_items[p_index] = t_item;
        m_count++;
        return true;
    }

    // Adds [p_count] elements of undefined value for the caller to fill and
    // gives where they start; null, the array unchanged, when they do not fit.
    [[nodiscard]] T *Extend(size_t p_count)
    {
        if (!ReserveMore(p_count))
            return nullptr;
        T *t_start = m_items + m_count;
        m_count += p_count;
        return t_start;
    }

    // Removes [p_count] elements from [p_index] on, closing the gap.
    void Remove(size_t p_index, size_t p_count = 1)
    {
        if (p_index >= m_count)
            return;
        if (p_count > m_count - p_index)
            p_count = m_count - p_index;
        memmove(static_cast<void *>(m_items + p_index), m_items + p_index + p_count,
                (m_count - p_index - p_count) * sizeof(T));
        m_count -= p_count;
    }
    // Removes the first element equal to [p_item]; false when there is none.
    bool RemoveItem(const T &p_item)
    {
        for (size_t i = 0; i < m_count; i++)
            if (m_items[i] == p_item)
            {
                Remove(i);
                return true;
            }
        return false;
    }
    // Keeps the first [p_count] elements (no more than held).
    void Truncate(size_t p_count)
    {
        if (p_count < m_count)
            m_count = p_count;
    }
    // Empties the array and keeps its block for reuse.
    void Clear() { m_count = 0; }
    // Empties the array and frees its block.
    void Reset()
    {
        TsMemoryDeallocate(m_items);
        m_items = nullptr;
        m_count = m_capacity = 0;
    }
    // Hands the block (a foundation block, freed with TsMemoryDeallocate;
    // null when the array never grew) and its count to the caller; the array
    // is empty afterwards.
    T *Take(size_t &r_count)
    {
        T *t_items = m_items;
        r_count = m_count;
        m_items = nullptr;
        m_count = m_capacity = 0;
        return t_items;
    }

private:
    // The most elements whose bytes a size_t can count.
    static constexpr size_t kMaxCount = SIZE_MAX / sizeof(T);
    // The first block holds 64 bytes' worth, at least 4 elements.
    static constexpr size_t kFirstCapacity = 64 / sizeof(T) > 4 ? 64 / sizeof(T) : 4;

    void Adopt(TsGrowableArray &x_other)
    {
        m_items = x_other.m_items;
        m_count = x_other.m_count;
        m_capacity = x_other.m_capacity;
        m_limit = x_other.m_limit;
        x_other.m_items = nullptr;
        x_other.m_count = x_other.m_capacity = 0;
    }

    T *m_items = nullptr;
    size_t m_count = 0;
    size_t m_capacity = 0;
    size_t m_limit = kMaxCount;
};

#endif
