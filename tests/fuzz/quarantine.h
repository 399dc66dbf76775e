// AddressSanitizer keeps freed memory out of use in a quarantine, 256 MB by
// default, to catch a use after it is freed. At a thousand inputs a second
// and more, what each input frees (the engine's keys and log FILE, the
// calculator's streams, the fuzzer's copy of the input) fills it within a
// minute or two, and a target then holds 420 to 450 MB, all of it
// reachable, which a run by hand takes for a leak. A quarantine of 16 MB
// still spans thousands of inputs, and the memory stays flat from the first
// seconds; ASAN_OPTIONS still sets it otherwise.
#ifndef VANTOR_QUARANTINE_H
#define VANTOR_QUARANTINE_H

extern "C" const char *__asan_default_options()
{
    return "quarantine_size_mb=16";
}

#endif
