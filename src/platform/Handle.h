#pragma once
// Weak handles. Everything the engine owns (scene objects, components, assets)
// is Tracked: it holds a slot in one table, and a Ref<T> names that slot and its
// generation. When the target goes, the slot's generation moves on and every
// Ref to it reads as empty; a Ref never dangles.
#include <cstdint>
#include <vector>

namespace pandal {

class TypeInfo;

class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    virtual const TypeInfo& GetType() const = 0;
    bool IsA(const TypeInfo& type) const;

    std::uint32_t HandleIndex() const { return handleIndex; }
    std::uint32_t HandleGeneration() const { return handleGeneration; }
    // Makes every handle to this read as empty now, before the memory goes.
    void ReleaseHandle();

private:
    std::uint32_t handleIndex = 0;
    std::uint32_t handleGeneration = 0;
};

class HandleTable {
public:
    static void Acquire(Tracked* target, std::uint32_t& index, std::uint32_t& generation);
    static void Release(std::uint32_t index);
    static Tracked* Resolve(std::uint32_t index, std::uint32_t generation)
    {
        const auto& slots = Slots();
        if (index == 0 || index >= slots.size())
            return nullptr;
        const Slot& slot = slots[index];
        return slot.generation == generation ? slot.target : nullptr;
    }

private:
    struct Slot {
        Tracked* target = nullptr;
        std::uint32_t generation = 1;
    };
    // Inline: every Ref read goes through it.
    static std::vector<Slot>& Slots()
    {
        // Slot 0 stays empty so that a default Ref is null.
        static std::vector<Slot> slots(1);
        return slots;
    }
};

// Type-erased handle, used by reflection and response lists.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Tracked* target)
    {
        if (target) {
            index = target->HandleIndex();
            generation = target->HandleGeneration();
        }
    }
    Tracked* GetTracked() const { return HandleTable::Resolve(index, generation); }
    bool IsSet() const { return index != 0; }
    bool operator==(const RefBase& other) const = default;

protected:
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* target) : RefBase(target) {}
    T* Get() const { return static_cast<T*>(GetTracked()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return GetTracked() != nullptr; }
};

} // namespace pandal
