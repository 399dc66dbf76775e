// Start-up and end of a dosrt program (.COM: CS = DS = ES = SS, code at
// 100h, SP near the top of the 64 KiB segment).
//
// The compiler's 16-bit code addresses through 32-bit registers, so the high
// word of ESP is cleared first. Then .bss is zeroed, the x87 initialised and
// the constructors run; main's result is the exit status.
#include <stdlib.h>
#include <string.h>

// The entry, at 100h. The stack must lie above .bss with room to work in;
// DOS gives a smaller segment only when memory is short.
asm(".pushsection .text.start,\"ax\",@progbits\n"
    ".code16\n"
    ".globl _start\n"
    "_start:\n"
    "    movzwl %sp, %esp\n"
    "    cld\n"
    "    cmpw $__bss_end + 2048, %sp\n"
    "    jae 1f\n"
    "    movw $nomemory, %dx\n"
    "    movb $0x09, %ah\n"
    "    int $0x21\n"
    "    movw $0x4c01, %ax\n"
    "    int $0x21\n"
    "1:  calll dosinit\n"
    "    calll main\n"
    "    pushl %eax\n"
    "    calll exit\n"
    "nomemory: .ascii \"Not enough memory.\\r\\n$\"\n"
    ".code16gcc\n"
    ".popsection\n");

typedef void (*initfn)(void);
extern "C" char __bss_start[], __bss_end[];
extern "C" initfn __init_array_start[], __init_array_end[];

extern "C" void dosinit(void)
{
    memset(__bss_start, 0, (size_t)(__bss_end - __bss_start));
    asm volatile("fninit");
    for (initfn *f = __init_array_start; f < __init_array_end; f++)
        (*f)();
}
