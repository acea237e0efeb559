// Stacks at scale: saving and loading a stack of 1,000 cards that share a
// background and show 20 buttons each (20,000 controls), and 100,000
// lookups of controls by id through the stack's id cache and by name on
// their cards.

#include "bench/bench_check.h"
#include "bench/engine_scope.h"
#include "objects/card.h"
#include "objects/control_kinds.h"
#include "objects/group.h"
#include "objects/names.h"
#include "objects/object_globals.h"
#include "objects/stack.h"
#include "objects/stack_file_io.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace
{

// Builds one large stack on the first call of Big and shares it between the benchmarks, together
// with its saved image and two lookup tables. Saving writes the stack to a memory handle, copying
// clones it, and loading rebuilds a separate stack from the stored image. The lookup runs step
// through the tables in a fixed, scattered order, so that neighbouring lookups land on distant
// controls and each run asks for the same sequence.
EngineScope s_scope;

constexpr int kCards = 1000;
constexpr int kControlsPerCard = 20;
constexpr int kLookups = 100000;

struct BigStack
{
    BigStack()
    {
        TsU_initialize_names();
        stack = new TsStack;
        stack->setname_cstring("big");
        TsGroup *t_background = new TsGroup;
        t_background->setid(stack->newid());
        t_background->setflag(false, kTsGroupFlagGroupOnly);
        stack->appendcontrol(t_background);
        for (int c = 0; c < kCards; c++)
        {
            TsCard *t_card = new TsCard;
            t_card->setid(stack->newid());
            stack->appendcard(t_card);
            // The same group object goes on each card, whereas the buttons below are created anew
            // for each one.
            t_card->newcontrol(t_background);
            for (int i = 0; i < kControlsPerCard; i++)
            {
                TsControl *t_button = new TsOpaqueButton;
                t_button->setid(stack->newid());
                char t_name[32];
                // Names repeat from card to card, b0 to b19, so a name picks out one button only
                // within a card; the ids come from newid and serve for the whole stack.
                snprintf(t_name, sizeof(t_name), "b%d", i);
                t_button->setname_cstring(t_name);
                stack->appendcontrol(t_button);
                t_card->newcontrol(t_button);
                ids.push_back(t_button->getid());
                cards.push_back(t_card);
            }
        }
        // Called once the cards have all their controls; BM_LoadStack makes the same call after
        // loading.
        stack->checksharedgroups();
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        stack->save(t_out, 0, false);
        // One zero byte follows the stack's own data in the stored image.
        IO_write_uint1(0, t_out);
        const uint8_t *t_data = static_cast<const uint8_t *>(t_out->GetFilePointer());
        // The image is copied out while the handle is still open, so it doesn't depend on the
        // handle's memory after the close.
        bytes.assign(t_data, t_data + TsS_fsize(t_out));
        TsS_close(t_out);
    }

    TsStack *stack;
    // ids and cards run in parallel: entry n is button n % 20 of card n / 20, counting from 0.
    // Entry 45 is b5 on card 2. Code that adds a button must push to both.
    std::vector<uint32_t> ids;
    std::vector<TsCard *> cards;
    std::vector<uint8_t> bytes;
};

BigStack &Big()
{
    // Built when first asked for, which is after the static s_scope exists, because the benchmarks
    // run from main.
    static BigStack s_big;
    return s_big;
}

void BM_SaveStack(benchmark::State &state)
{
    BigStack &t_big = Big();
    for (auto _ : state)
    {
        TsSystemFileHandle *t_out = TsS_fakeopenwrite();
        if (t_big.stack->save(t_out, 0, false) != IO_NORMAL)
            state.SkipWithError("save failed");
        TsS_close(t_out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_big.bytes.size()));
}
BENCHMARK(BM_SaveStack)->Unit(benchmark::kMillisecond);

// A copy of the whole stack (every card resolving its entries in the copy).
void BM_CopyStack(benchmark::State &state)
{
    for (auto _ : state)
    {
        TsStack *t_copy = new TsStack(*Big().stack);
        // The copy is torn down inside the loop, so the time covers both making and destroying it.
        t_copy->destroy();
    }
}
BENCHMARK(BM_CopyStack)->Unit(benchmark::kMillisecond);

void BM_LoadStack(benchmark::State &state)
{
    BigStack &t_big = Big();
    for (auto _ : state)
    {
        TsSystemFileHandle *t_in = TsS_fakeopen(t_big.bytes.data(), uint32_t(t_big.bytes.size()));
        TsStack *t_stack = new TsStack;
        uint8_t t_tag;
        // The first byte is read here and handed to load as the tag, so load carries on from the
        // second byte.
        IO_read_uint1(t_tag, t_in);
        if (t_stack->load(t_in, 7000, t_tag) != IO_NORMAL)
            state.SkipWithError("load failed");
        t_stack->checksharedgroups();
        TsS_close(t_in);
        t_stack->destroy();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(t_big.bytes.size()));
}
BENCHMARK(BM_LoadStack)->Unit(benchmark::kMillisecond);

// 100,000 lookups by id over the whole stack, spread over its controls,
// answered by the id cache (each id was found once, by a walk of the
// control ring, before the timing).
void BM_LookupById(benchmark::State &state)
{
    BigStack &t_big = Big();
    size_t t_count = t_big.ids.size();
    for (uint32_t t_id : t_big.ids)
        t_big.stack->getcontrolid(kTsObjectTypeButton, t_id, false);
    for (auto _ : state)
    {
        size_t t_at = 7;
        for (int i = 0; i < kLookups; i++)
        {
            // 7919 shares no factor with 20,000, so the walk reaches each index once before it
            // repeats: 7926, 15845, 3764 and so on. 100,000 lookups make five full passes.
            t_at = (t_at + 7919) % t_count;
            benchmark::DoNotOptimize(t_big.stack->getcontrolid(kTsObjectTypeButton, t_big.ids[t_at], false));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}
BENCHMARK(BM_LookupById)->Unit(benchmark::kMillisecond);

// 100,000 lookups by id on the controls' cards (the id cache first).
void BM_CardLookupById(benchmark::State &state)
{
    BigStack &t_big = Big();
    size_t t_count = t_big.ids.size();
    for (auto _ : state)
    {
        size_t t_at = 7;
        for (int i = 0; i < kLookups; i++)
        {
            t_at = (t_at + 7919) % t_count;
            // Both tables are read at the same index, so the card asked is the one that was given
            // this button.
            benchmark::DoNotOptimize(t_big.cards[t_at]->getchildbyid(t_big.ids[t_at], kTsObjectTypeButton, 0));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}
BENCHMARK(BM_CardLookupById)->Unit(benchmark::kMillisecond);

// 100,000 lookups by name of a button of a card.
void BM_CardLookupByName(benchmark::State &state)
{
    BigStack &t_big = Big();
    // The names are made before timing starts, so the loop measures the search and not the
    // creation of names.
    std::vector<TsNameRef> t_names;
    for (int i = 0; i < kControlsPerCard; i++)
    {
        char t_text[32];
        snprintf(t_text, sizeof(t_text), "b%d", i);
        TsNameRef t_name = nullptr;
        BENCH_CHECK(TsNameCreateWithCString(t_text, t_name));
        t_names.push_back(t_name);
    }
    size_t t_count = t_big.ids.size();
    for (auto _ : state)
    {
        size_t t_at = 7;
        for (int i = 0; i < kLookups; i++)
        {
            t_at = (t_at + 7919) % t_count;
            // The remainder gives the button's own name, because buttons were added in order:
            // index 7926 is b6 on card 396, so a button of that name is on the card.
            benchmark::DoNotOptimize(
                t_big.cards[t_at]->getchildbyname(t_names[t_at % kControlsPerCard], kTsObjectTypeButton, 0));
        }
    }
    // Drops the references created above, once the loop no longer needs them.
    for (TsNameRef t_name : t_names)
        TsValueRelease(t_name);
    state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}
BENCHMARK(BM_CardLookupByName)->Unit(benchmark::kMillisecond);

} // namespace
