# A boot sector that runs one .COM program over and over, each time on the
# next of a list of inputs: a stand-in for DOS with just the calls that a
# program on standard input and output makes. It lets the DOS calculator run
# in a PC emulator whose x87 keeps full working precision, which DOSBox's
# does not.
#
# The disk: sector 0 this code; sector 1 a header of words (the program's
# size in bytes, its size in sectors, the number of inputs, their size in
# sectors); then the program; then the inputs, each a word length and its
# bytes.
#
# int 21h: 30h answers DOS 3.22, the palmtop's; 40h writes handle 1 to the
# debug console (port E9h) and handle 2 to the first serial port; 3Fh reads
# the current input; 4Ch (and int 20h)
# ends the run: the code goes out as 1Eh and the code plus '0' on port E9h,
# 1Eh on the serial port, and the next input starts with a fresh copy of the
# program. After the last, the emulator's debug exit device (port F4h) ends
# it. Any other call returns with the carry set.
    .code16
    .text
    .globl start
start:
    cli
    xor %ax, %ax
    mov %ax, %ds
    mov %ax, %ss
    mov $0x7c00, %sp
    sti
    cld
    mov %dl, drive
    mov $1, %ax                 # the header, to 0000:0600
    mov $1, %cx
    mov $0x0060, %bx
    call load
    mov 0x602, %cx              # the program, to 3000:0000
    mov $0x3000, %bx
    call load
    mov 0x606, %cx              # the inputs, to 4000:0000
    mov $0x4000, %bx
    call load
    movw $int21, 0x84
    movw $0, 0x86
    movw $int20, 0x80
    movw $0, 0x82
    movw $0, inpos
    jmp runnext

# Reads CX sectors from AX on into segment BX; AX ends after them.
load:
    jcxz 2f
1:  mov %ax, daplba
    mov %bx, dapseg
    push %ax
    push %bx
    push %cx
    mov $0x42, %ah
    mov drive, %dl
    mov $dap, %si
    int $0x13
    jc fail
    pop %cx
    pop %bx
    pop %ax
    inc %ax
    add $0x20, %bx
    loop 1b
2:  ret

fail:
    mov $0x7f, %al
    out %al, $0xf4
    hlt

runnext:
    xor %ax, %ax
    mov %ax, %ds
    mov 0x604, %cx              # inputs left
    jcxz done
    dec %cx
    mov %cx, 0x604
    mov $0x4000, %ax
    mov %ax, %es
    mov inpos, %bx
    mov %es:(%bx), %cx
    add $2, %bx
    mov %bx, incur
    add %cx, %bx
    mov %bx, inend
    mov %bx, inpos
    mov 0x600, %cx              # a fresh copy of the program
    mov $0x1000, %ax
    mov %ax, %es
    mov $0x3000, %ax
    mov %ax, %ds
    xor %si, %si
    mov $0x100, %di
    rep movsb
    movw $0x20cd, %es:0         # the PSP: int 20h, an empty command tail
    movw $0x0d00, %es:0x80
    mov %es, %ax
    cli
    mov %ax, %ss
    mov $0xfffe, %sp
    sti
    pushw $0
    mov %ax, %ds
    ljmp $0x1000, $0x100

done:
    xor %al, %al
    out %al, $0xf4
    hlt

int20:
    xor %al, %al
    jmp quit

int21:
    cmp $0x30, %ah
    je version
    cmp $0x40, %ah
    je write
    cmp $0x3f, %ah
    je read
    cmp $0x4c, %ah
    je quit
    mov $1, %ax
    sti
    stc
    lret $2

version:
    mov $0x1603, %ax
    xor %bx, %bx
    xor %cx, %cx
    sti
    clc
    lret $2

quit:
    mov %al, %ah
    mov $0x1e, %al
    out %al, $0xe9
    mov %ah, %al
    add $'0', %al
    out %al, $0xe9
    mov $0x3f8, %dx
    mov $0x1e, %al
    out %al, %dx
    sti
    jmp runnext

write:
    push %si
    push %cx
    push %dx
    mov %dx, %si
    mov $0xe9, %dx
    cmp $1, %bx
    je 1f
    mov $0x3f8, %dx
    cmp $2, %bx
    je 1f
    pop %dx
    pop %cx
    pop %si
    mov $6, %ax
    sti
    stc
    lret $2
1:  jcxz 3f
2:  lodsb
    out %al, %dx
    loop 2b
3:  pop %dx
    pop %cx
    pop %si
    mov %cx, %ax
    sti
    clc
    lret $2

read:
    push %ds
    push %es
    push %si
    push %di
    push %cx
    push %bx
    push %ds
    pop %es
    mov %dx, %di
    xor %ax, %ax
    mov %ax, %ds
    mov inend, %ax
    sub incur, %ax
    cmp %ax, %cx
    jbe 1f
    mov %ax, %cx
1:  mov incur, %si
    add %cx, incur
    mov %cx, %ax
    mov $0x4000, %bx
    mov %bx, %ds
    rep movsb
    pop %bx
    pop %cx
    pop %di
    pop %si
    pop %es
    pop %ds
    sti
    clc
    lret $2

drive:  .byte 0
inpos:  .word 0
incur:  .word 0
inend:  .word 0
dap:    .byte 16, 0
        .word 1
        .word 0
dapseg: .word 0
daplba: .word 0, 0, 0, 0

    .org 510
    .word 0xaa55
