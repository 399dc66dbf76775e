! The DOS port's few machine-level pieces, in 8086 code for as86: the BIOS
! request with int86 semantics, one DOS call, the tick count read with
! interrupts off, the block copy into video memory and the one out of the
! program segment prefix.
!
! bcc's calling convention: arguments pushed last to first, one word each,
! so the first is at 4[bp] once bp is set up; the caller removes them. A
! result comes back in AX, a long in DX:AX. SI, DI, BP, DS and ES are kept.

	.text

! int videocall(int interrupt, union vregs *request, union vregs *reply)
! Loads AX, BX, CX, DX, SI, DI from the request, raises interrupt 10h or
! 15h (the only two the engine uses), stores the six registers and the carry
! flag into the reply and returns AX. BP is saved across the interrupt too,
! since some BIOSes lose it while scrolling.
	export	_videocall
_videocall:
	push	bp
	mov	bp,sp
	push	si
	push	di
	push	ds
	push	es
	mov	bx,6[bp]
	mov	ax,[bx]
	mov	cx,4[bx]
	mov	dx,6[bx]
	mov	si,8[bx]
	mov	di,10[bx]
	mov	bx,2[bx]
	cmp	word 4[bp],*$15
	push	bp
	je	raise15
	int	$10
	jmp	raised
raise15:
	int	$15
raised:
	pop	bp
	pushf
	push	bx
	mov	bx,8[bp]
	mov	[bx],ax
	pop	word 2[bx]
	mov	4[bx],cx
	mov	6[bx],dx
	mov	8[bx],si
	mov	10[bx],di
	pop	cx
	and	cx,*1
	mov	12[bx],cx
	pop	es
	pop	ds
	pop	di
	pop	si
	pop	bp
	ret

! int doscall(int ax, int bx, int cx, int dx)
! One DOS call, interrupt 21h, with these four registers (DX an offset in
! our own segment). Returns AX, or -1 when DOS sets the carry flag.
	export	_doscall
_doscall:
	push	bp
	mov	bp,sp
	push	si
	push	di
	mov	ax,4[bp]
	mov	bx,6[bp]
	mov	cx,8[bp]
	mov	dx,10[bp]
	int	$21
	jnc	dosdone
	mov	ax,*-1
dosdone:
	pop	di
	pop	si
	pop	bp
	ret

! long readticks(void)
! The BIOS tick count at 0040:006C. The timer interrupt advances it while we
! read: with interrupts off the low word cannot wrap between the two reads.
	export	_readticks
_readticks:
	push	ds
	mov	ax,*$40
	mov	ds,ax
	cli
	mov	ax,[$6C]
	mov	dx,[$6E]
	sti
	pop	ds
	ret

! void copyout(unsigned segment, void *from, unsigned bytes)
! A block copy from our segment to segment:0000, a word at a time.
	export	_copyout
_copyout:
	push	bp
	mov	bp,sp
	push	si
	push	di
	push	es
	mov	es,4[bp]
	mov	si,6[bp]
	xor	di,di
	mov	cx,8[bp]
	shr	cx,*1
	cld
	rep
	movsw
	pop	es
	pop	di
	pop	si
	pop	bp
	ret

! void copyfrom(unsigned segment, unsigned offset, void *to, unsigned bytes)
! A block copy from segment:offset to our segment, a byte at a time.
	export	_copyfrom
_copyfrom:
	push	bp
	mov	bp,sp
	push	si
	push	di
	push	ds
	push	es
	push	ds
	pop	es
	mov	di,8[bp]
	mov	cx,10[bp]
	mov	si,6[bp]
	mov	ds,4[bp]
	cld
	rep
	movsb
	pop	es
	pop	ds
	pop	di
	pop	si
	pop	bp
	ret
