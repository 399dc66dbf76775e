! VTEST.COM's machine-level pieces, in 8086 code for as86: the handlers of
! int 21h, 15h and 1Ch, the DOS EXEC of the child, and the small accesses to
! memory outside our segment (the vector table, the BIOS data, the text
! page) with interrupts off where the timer could get between two words.
!
! bcc's calling convention: arguments pushed last to first, one word each,
! so the first is at 4[bp] once bp is set up; the caller removes them. A
! result comes back in AX, a long in DX:AX. SI, DI, BP, DS and ES are kept.
! bcc's start-up puts the data in a segment of its own, with DS = ES = SS;
! CS is the PSP's. The handlers reach what they need through CS.

	.text

! int 21h. Functions 08h and 0Bh run serve21 on a stack of our own with our
! data segment in DS, ES and SS; every register but AL is kept, since the
! engine keeps values in them across DOS calls. The bell (06h, DL=7) is
! counted, and a write (40h) may meet the full disk; all else goes to DOS.
	export	_hook21
_hook21:
	cmp	ah,*$08
	je	serve
	cmp	ah,*$0B
	je	serve
	cmp	ah,*$40
	je	write
	cmp	ah,*$06
	jne	chain21
	cmp	dl,*$07
	jne	chain21
	push	ds
	seg	cs
	mov	ds,[dataseg]
	add	word [_bells],*1
	adc	word [_bells+2],*0
	pop	ds
chain21:
	seg	cs
	jmpi	[old21]

serve:
	sti
	push	ds
	push	es
	push	ax
	push	bx
	push	cx
	push	dx
	push	si
	push	di
	push	bp
	seg	cs
	mov	bx,[dataseg]
	cli
	seg	cs
	mov	[isrss],ss
	seg	cs
	mov	[isrsp],sp
	mov	ss,bx
	mov	sp,#isrstack+2048
	sti
	mov	ds,bx
	mov	es,bx
	mov	al,ah
	xor	ah,ah
	push	ax
	cld
	call	_serve21
	cli
	seg	cs
	mov	ss,[isrss]
	seg	cs
	mov	sp,[isrsp]
	sti
	mov	bp,sp
	mov	12[bp],al
	pop	bp
	pop	di
	pop	si
	pop	dx
	pop	cx
	pop	bx
	pop	ax
	pop	es
	pop	ds
	iret

! A full disk writes nothing and reports no error: AX=0, carry clear. Our
! own writes (snapshots, results), told by the caller's CS on the stack,
! and those to handles 0..4 still go to DOS.
write:
	push	ds
	seg	cs
	mov	ds,[dataseg]
	cmp	byte [_diskfull],*0
	pop	ds
	je	chain21
	cmp	bx,*4
	jbe	chain21
	push	bp
	mov	bp,sp
	push	ax
	mov	ax,cs
	cmp	ax,4[bp]
	pop	ax
	je	ourwrite
	xor	ax,ax
	and	word 6[bp],#$FFFE
	pop	bp
	iret
ourwrite:
	pop	bp
	jmp	chain21

! int 15h AX=4DD4h: the palmtop's answer, BH='H' BL='P' CH=1 CL=1, carry
! clear in the flags that the return restores.
	export	_hook15
_hook15:
	cmp	ax,#$4DD4
	jne	chain15
	mov	bx,#$4850
	mov	cx,#$0101
	push	bp
	mov	bp,sp
	and	word 6[bp],#$FFFE
	pop	bp
	iret
chain15:
	seg	cs
	jmpi	[old15]

! int 1Ch, run by the timer interrupt after each tick: at the count of 24
! hours (1800B0h) back to 0, with the BIOS midnight flag at 0040:0070.
	export	_hook1c
_hook1c:
	push	ds
	push	ax
	mov	ax,*$40
	mov	ds,ax
	cmp	word [$6E],*$18
	jb	chain1c
	ja	midnight
	cmp	word [$6C],#$B0
	jb	chain1c
midnight:
	mov	word [$6C],*0
	mov	word [$6E],*0
	mov	byte [$70],*1
chain1c:
	pop	ax
	pop	ds
	seg	cs
	jmpi	[old1c]

! What the handlers reach through CS, whatever segments the interrupted
! program had: the original handlers (offset, segment) they pass on to, our
! data segment, and the interrupted program's stack while serve21 runs.
old21:	.word	0,0
old15:	.word	0,0
old1c:	.word	0,0
dataseg:
	.word	0
isrss:	.word	0
isrsp:	.word	0
! Our stack while the child runs.
execss:	.word	0
execsp:	.word	0

! void hookvector(int n)
! void unhookvector(int n)
! hookvector points vector n (21h, 15h or 1Ch) at its handler above and
! keeps the original for it to pass on to; unhookvector puts the original
! back. Both words are written with interrupts off.
	export	_hookvector
_hookvector:
	mov	cx,*1
	jmp	setvector
	export	_unhookvector
_unhookvector:
	xor	cx,cx
setvector:
	push	bp
	mov	bp,sp
	push	si
	push	di
	push	es
	seg	cs
	mov	[dataseg],ds
	xor	ax,ax
	mov	es,ax
	mov	di,4[bp]
	mov	si,#old21
	mov	dx,#_hook21
	cmp	di,*$21
	je	slotted
	mov	si,#old15
	mov	dx,#_hook15
	cmp	di,*$15
	je	slotted
	mov	si,#old1c
	mov	dx,#_hook1c
slotted:
	shl	di,*1
	shl	di,*1
	mov	bx,cs
	cli
	jcxz	unhook
	seg	es
	mov	ax,[di]
	seg	cs
	mov	[si],ax
	seg	es
	mov	ax,2[di]
	seg	cs
	mov	2[si],ax
	jmp	store
unhook:
	seg	cs
	mov	dx,[si]
	seg	cs
	mov	bx,2[si]
store:
	seg	es
	mov	[di],dx
	seg	es
	mov	2[di],bx
	sti
	pop	es
	pop	di
	pop	si
	pop	bp
	ret

! int runchild(char *name)
! DOS EXEC (4B00h) of the named program, with our own command tail (at 80h)
! and our own two FCBs (at 5Ch and 6Ch in the PSP, which is our code
! segment) handed on, in the environment we have. DOS may change every register on the way
! back, so the stack comes back from memory. Returns 0, or the DOS error
! code.
	export	_runchild
_runchild:
	push	bp
	mov	bp,sp
	push	si
	push	di
	push	ds
	push	es
	mov	[execblock+4],cs
	mov	[execblock+8],cs
	mov	[execblock+12],cs
	mov	dx,4[bp]
	mov	bx,#execblock
	push	ds
	pop	es
	seg	cs
	mov	[execss],ss
	seg	cs
	mov	[execsp],sp
	mov	ax,#$4B00
	int	$21
	cli
	seg	cs
	mov	ss,[execss]
	seg	cs
	mov	sp,[execsp]
	sti
	jc	execfail
	xor	ax,ax
execfail:
	pop	es
	pop	ds
	pop	di
	pop	si
	pop	bp
	ret

! int exitcode(void)
! The child's exit status, AL of DOS function 4Dh; DOS leaves the carry
! flag undefined there, so it is not read.
	export	_exitcode
_exitcode:
	mov	ah,*$4D
	int	$21
	xor	ah,ah
	ret

! void setticks(long count)
! The BIOS tick count at 0040:006C, both words with interrupts off so that
! the timer cannot advance it between them.
	export	_setticks
_setticks:
	push	bp
	mov	bp,sp
	push	es
	mov	ax,*$40
	mov	es,ax
	mov	ax,4[bp]
	mov	dx,6[bp]
	cli
	seg	es
	mov	[$6C],ax
	seg	es
	mov	[$6E],dx
	sti
	pop	es
	pop	bp
	ret

! void copyin(unsigned segment, void *to, unsigned bytes)
! A block copy from segment:0000 into our segment, a word at a time.
	export	_copyin
_copyin:
	push	bp
	mov	bp,sp
	push	si
	push	di
	push	ds
	push	es
	push	ds
	pop	es
	mov	di,6[bp]
	mov	cx,8[bp]
	mov	ds,4[bp]
	xor	si,si
	shr	cx,*1
	cld
	rep
	movsw
	pop	es
	pop	ds
	pop	di
	pop	si
	pop	bp
	ret

! long fileend(int handle)
! Moves the handle to the end of its file (42h, from the end) and returns
! the file size, DX:AX; -1 when DOS refuses.
	export	_fileend
_fileend:
	push	bp
	mov	bp,sp
	mov	ax,#$4202
	mov	bx,4[bp]
	xor	cx,cx
	xor	dx,dx
	int	$21
	jnc	ended
	mov	ax,*-1
	mov	dx,ax
ended:
	pop	bp
	ret

	.data
! EXEC's parameter block: the environment (0, our own), then the far
! addresses of the command tail and the two FCBs.
execblock:
	.word	0,$80,0,$5C,0,$6C,0

	.bss
! serve21's own stack.
isrstack:
	.blkb	2048
