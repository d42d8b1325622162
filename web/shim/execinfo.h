#pragma once
// The browser has no addressable stack frames: backtrace() gives one entry, and its symbol is
// the whole call stack as the JavaScript engine prints it. Callers keep working unchanged.
#ifdef __cplusplus
extern "C" {
#endif
int backtrace(void** buffer, int size);
char** backtrace_symbols(void* const* buffer, int size);
#ifdef __cplusplus
}
#endif
