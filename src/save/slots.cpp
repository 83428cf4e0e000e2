#include "save/slots.h"

CharacterRecord slotRecords[SlotCount];
DateTime slotDates[SlotCount];
int currentSlot = -1;

int CurrentKind() {
    if (currentSlot < 0 || currentSlot >= SlotCount)
        return 0;
    const int kind = slotRecords[currentSlot].kind;
    return kind >= 0 && kind <= 2 ? kind : 0;
}
