/*
 * Gives each Tracked object a slot for its lifetime; releasing raises the slot's generation, so an
 * index and generation kept from before stop matching.
 */
#include "platform/Handle.h"

#include "platform/TypeInfo.h"

namespace pandal {

namespace {
std::vector<std::uint32_t>& FreeSlots()
{
    static std::vector<std::uint32_t> free;
    return free;
}
} // namespace

void HandleTable::Acquire(Tracked* target, std::uint32_t& index, std::uint32_t& generation)
{
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (free.empty()) {
        slots.push_back(Slot{});
        index = static_cast<std::uint32_t>(slots.size() - 1);
    } else {
        // The slot freed last goes out first: 5, released at generation 3, returns as 5 with
        // generation 4.
        index = free.back();
        free.pop_back();
    }
    slots[index].target = target;
    generation = slots[index].generation;
}

void HandleTable::Release(std::uint32_t index)
{
    auto& slots = Slots();
    // An emptied slot must not enter the free list twice, or two objects would share it.
    if (index == 0 || index >= slots.size() || !slots[index].target)
        return;
    slots[index].target = nullptr;
    slots[index].generation += 1;
    FreeSlots().push_back(index);
}

Tracked::Tracked() { HandleTable::Acquire(this, handleIndex, handleGeneration); }
Tracked::~Tracked() { ReleaseHandle(); }

void Tracked::ReleaseHandle()
{
    if (handleIndex != 0) {
        HandleTable::Release(handleIndex);
        // Zero marks the handle as given up, so the destructor can follow an earlier release.
        handleIndex = 0;
    }
}

bool Tracked::IsA(const TypeInfo& type) const { return GetType().IsA(type); }

} // namespace pandal
