/*
 * Hands out slots of a growing vector as int handles and takes them back. A handle is live only
 * while its slot holds an object and encoding that slot's present kind and generation gives the
 * same int again; find() and release() both rest on this one test. Releasing moves the generation
 * on and queues the slot, so the next add() there returns a different int.
 */
#include "platform/handles/handle_table.h"

namespace tovra::platform::handles {

namespace {

constexpr int kKindShift = 28;
constexpr int kGenerationShift = 16;
constexpr int kGenerationMask = 0xFFF;
constexpr int kSlotMask = 0xFFFF;

int encode(HandleKind kind, std::uint16_t generation, int slot) {
    return (static_cast<int>(kind) << kKindShift) | ((generation & kGenerationMask) << kGenerationShift) | slot;
}

}  // namespace

const HandleTable::Slot* HandleTable::live(int handle) const {
    if (handle <= 0) return nullptr;
    const auto index = static_cast<std::size_t>(handle & kSlotMask);
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    // Comparing the whole int checks kind and generation at once: 0x20030005 is kind 2, generation
    // 3, slot 5, and fails once a release has moved slot 5 to generation 4.
    if (!slot.object || encode(slot.kind, slot.generation, static_cast<int>(index)) != handle) return nullptr;
    return &slot;
}

int HandleTable::add(HandleKind kind, std::unique_ptr<HandleObject> object) {
    if (!object) return -1;
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.front();
        freeSlots_.pop_front();
    } else if (slots_.size() < kMaxSlots) {
        index = static_cast<int>(slots_.size());
        slots_.emplace_back();
    } else {
        return -1;
    }
    // Taken only after the vector has grown, since emplace_back() may move the slots. The
    // generation stays as the last release left it.
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    slot.kind = kind;
    return encode(kind, slot.generation, index);
}

HandleObject* HandleTable::find(int handle, HandleKind kind) const {
    const Slot* slot = live(handle);
    return slot && slot->kind == kind ? slot->object.get() : nullptr;
}

int HandleTable::release(int handle) {
    if (!live(handle)) return -1;
    Slot& slot = slots_[handle & kSlotMask];
    // Unlink first: the object's destructor may itself use the table.
    std::unique_ptr<HandleObject> object = std::move(slot.object);
    slot.generation = static_cast<std::uint16_t>((slot.generation + 1) & kGenerationMask);
    freeSlots_.push_back(handle & kSlotMask);
    // The slot is already free here, so a destructor that looks up its own handle finds nothing.
    object.reset();
    return 0;
}

void HandleTable::forEach(HandleKind kind, const std::function<void(int, HandleObject&)>& fn) const {
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        const Slot& slot = slots_[index];
        if (slot.object && slot.kind == kind)
            fn(encode(slot.kind, slot.generation, static_cast<int>(index)), *slot.object);
    }
}

void HandleTable::clear() {
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        if (slots_[index].object)
            release(encode(slots_[index].kind, slots_[index].generation, static_cast<int>(index)));
    }
}

}  // namespace tovra::platform::handles
