// The input is a list of editing events for the text-entry fields of the kit: fields made
// with lengths and rules from the input, characters typed (any bytes, taken as UTF-8 the
// way the window hands them over), editing keys, strings being composed, drawing at any
// place, and each field's text read back into a buffer exactly as long as the field allows,
// so that a text grown past its length shows as an overflow.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_folder.h"
#include "kit/backend.h"
#include "kit/headless.h"
#include "kit/kit.h"

namespace {

constexpr int FieldCount = 4;

struct Field {
    int handle;
    int maxBytes;
};

void ClosePlatform() {
    ShutdownPlatform();
}

// Reads the input from its front.
struct Events {
    const uint8_t* data;
    size_t size;
    size_t at;

    bool More() const { return at < size; }
    int Byte() { return at < size ? data[at++] : 0; }
    // A string of up to 15 bytes, its length from the first.
    std::string Text() {
        const size_t wanted = static_cast<size_t>(Byte() % 16);
        const size_t length = std::min(wanted, size - at);
        const std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return text;
    }
};

void ReadBack(const Field& field) {
    std::unique_ptr<char[]> buffer(new char[field.maxBytes + 1]);
    if (GetTextInputString(buffer.get(), field.handle) == 0 &&
        std::strlen(buffer.get()) > static_cast<size_t>(field.maxBytes))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterFuzzFolder({});
    UseHeadlessKit(HeadlessConfig());
    if (InitPlatform() != 0)
        std::abort();
    std::atexit(ClosePlatform);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Field fields[FieldCount] = {};
    Events events{data, size, 0};
    ClearFrame();
    while (events.More()) {
        const int op = events.Byte();
        Field& field = fields[op >> 4 & (FieldCount - 1)];
        switch (op % 10) {
        case 0: {
            DeleteTextInput(field.handle);
            field.maxBytes = events.Byte();
            const int rules = events.Byte();
            field.handle =
                CreateTextInput(field.maxBytes, rules & 1, rules >> 1 & 1, rules >> 2 & 1);
            ActivateTextInput(field.handle);
            break;
        }
        case 1:
            TextInputType(events.Text().c_str());
            break;
        case 2:
            TextInputKey(static_cast<TextEditKey>(events.Byte() % (EditEnd + 1)));
            break;
        case 3: {
            const std::string text = events.Text();
            const int start = events.Byte() - 8;
            TextInputCompose(text.c_str(), start, events.Byte() % 8 - 2);
            break;
        }
        case 4:
            DrawTextInput(events.Byte() * 3 - 100, events.Byte() * 2 - 50, field.handle);
            break;
        case 5:
            if (field.handle > 0)
                ReadBack(field);
            break;
        case 6:
            ActivateTextInput(events.Byte() & 1 ? field.handle : -1);
            break;
        case 7:
            DrawImeModeName(events.Byte() * 3 - 100, events.Byte() * 2 - 50);
            break;
        case 8:
            PollTextInput(field.handle);
            break;
        default:
            DeleteTextInput(field.handle);
            field.handle = 0;
            break;
        }
    }
    for (const Field& field : fields)
        if (field.handle > 0)
            ReadBack(field);
    PresentFrame();
    DeleteAllTextInputs();
    return 0;
}
