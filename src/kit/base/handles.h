// Handle tables of the kit. A handle names a slot and the number of times that slot has
// been handed out, so a released handle stays invalid after its slot is reused. Valid
// handles are positive, hence never 0 or -1.
#pragma once

#include <array>

template <typename Entry, int Capacity> struct HandleTable {
    struct Slot {
        int serial; // 0 while free
        Entry entry;
    };
    std::array<Slot, Capacity> slots{};
    int serialCounter = 0;

    // A new entry, or -1 when the table is full; *entry receives its storage.
    int Add(Entry** entry) {
        for (int i = 0; i < Capacity; i++) {
            if (slots[i].serial != 0)
                continue;
            serialCounter = serialCounter % (0x7FFFFFFF / Capacity - 1) + 1;
            slots[i].serial = serialCounter;
            slots[i].entry = Entry{};
            *entry = &slots[i].entry;
            return serialCounter * Capacity + i;
        }
        return -1;
    }

    Entry* Find(int handle) {
        if (handle <= 0)
            return nullptr;
        Slot& slot = slots[handle % Capacity];
        return slot.serial != 0 && slot.serial == handle / Capacity ? &slot.entry : nullptr;
    }

    void Remove(int handle) {
        if (Find(handle))
            slots[handle % Capacity] = Slot{};
    }

    // Releases every entry; handles given out before stay invalid.
    void Clear() {
        for (Slot& s : slots)
            s = Slot{};
    }

    template <typename F> void ForEach(F f) {
        for (int i = 0; i < Capacity; i++)
            if (slots[i].serial != 0)
                f(slots[i].serial * Capacity + i, slots[i].entry);
    }

    int Count() const {
        int n = 0;
        for (const Slot& s : slots)
            n += s.serial != 0;
        return n;
    }
};
