/*
 * Captures the call stack as text only when backtrace_symbols() runs; backtrace() merely supplies
 * a null placeholder frame.
 */
#include "execinfo.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

extern "C" int backtrace(void** buffer, int size) {
    if (size < 1) return 0;
    buffer[0] = nullptr;
    return 1;
}

// One allocation, as glibc's: the caller frees the array only.
extern "C" char** backtrace_symbols(void* const*, int size) {
    if (size < 1) return nullptr;
    const int flags = EM_LOG_C_STACK | EM_LOG_JS_STACK;
    const int length = emscripten_get_callstack(flags, nullptr, 0);
    // The one-entry pointer array comes first, then the text and its terminator.
    auto* block = static_cast<char*>(std::malloc(sizeof(char*) + static_cast<size_t>(length) + 1));
    if (!block) return nullptr;
    char* text = block + sizeof(char*);
    // Leaves a valid empty string when the measured length is zero.
    text[0] = '\0';
    if (length > 0) emscripten_get_callstack(flags, text, length + 1);
    auto** symbols = reinterpret_cast<char**>(block);
    symbols[0] = text;
    return symbols;
}
