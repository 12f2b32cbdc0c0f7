// Conversion of a property bag's wide string to the system's ANSI code page.
#include "directshow.h"

#include <new>

#include "camera.h"

char* BstrToAnsi(BSTR text) {
    if (text == nullptr) {
        return nullptr;
    }
    // The terminating null is converted with the text.
    const int length = static_cast<int>(SysStringLen(text)) + 1;
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0) {
        return nullptr;
    }
    char* buffer = new (std::nothrow) char[size];
    if (buffer == nullptr) {
        return nullptr;
    }
    buffer[size - 1] = '\0';
    if (WideCharToMultiByte(CP_ACP, 0, text, length, buffer, size, nullptr, nullptr) == 0) {
        delete[] buffer;
        return nullptr;
    }
    return buffer;
}
