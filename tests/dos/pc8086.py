"""An emulated 8086 PC for running DOS .COM programs under test.

The processor is Unicorn's x86 in 16-bit mode, watched on every instruction:
the run fails on the first instruction that an 8088 does not have (the
80186's additions, the 386's operand- and address-size prefixes and its FS
and GS prefixes, every two-byte 0Fh opcode) and on every coprocessor
instruction, since neither the palmtop nor an 8088 PC has one. Capstone
names the offending instruction.

BIOS and DOS are stood in for here, in Python, so the program's own
instructions are all that the processor executes:
  - a BIOS with a text screen of either shape: the palmtop's 40x16 or a
    PC's 80x25 (video memory at B800h, or B000h in mode 7), interrupt 10h
    functions 02h, 03h, 06h, 07h, 08h, 09h, 0Ah, 0Eh and 0Fh with BIOS
    semantics (teletype past the last cell scrolls the screen up a line);
    interrupt 15h, which answers the palmtop identification only on the
    palmtop; interrupt 16h; and the tick count at 0040:006C, which moves on
    one tick every `ticklength` instructions;
  - a DOS with standard input read from bytes (also by the console input
    functions, as DOS does with redirected input), standard output and
    standard error captured apart, files kept in a dictionary, the exit
    status; see Machine.dos for the functions.

Runs only under /usr/bin/python3, where Debian's unicorn and capstone live.

    m = Machine(open('PROG.COM', 'rb').read(), screen='palmtop',
                stdin=b'...', files={'ENGINE.LOG': b'...'})
    m.run()
    m.status, m.stdout, m.stderr, m.screen(), m.cursor, m.files, m.fault
"""

from unicorn import Uc, UcError, UC_ARCH_X86, UC_MODE_16, UC_HOOK_CODE, UC_HOOK_INTR
from unicorn.x86_const import (
    UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX, UC_X86_REG_SI,
    UC_X86_REG_SP, UC_X86_REG_IP, UC_X86_REG_CS,
    UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS, UC_X86_REG_FLAGS)
from capstone import Cs, CS_ARCH_X86, CS_MODE_16

SEGMENT = 0x1000          # where the program's PSP goes
ENVIRONMENT = 0x0F00      # an empty environment block
TOPOFMEMORY = 0xA000      # 640K
TICKSPERDAY = 0x1800B0
CARRY, ZERO = 0x0001, 0x0040

# Opcodes an 8088 does not have: 60h..6Fh (the 80186's PUSHA, POPA, BOUND,
# PUSH and IMUL with immediates, INS, OUTS; ARPL; the prefixes FS, GS,
# operand and address size), C0h, C1h (shifts by an immediate), C8h, C9h
# (ENTER, LEAVE), 0Fh (two-byte opcodes; on the 8086 POP CS, which no
# compiler emits); and the coprocessor's D8h..DFh and WAIT (9Bh).
NOT8088 = set(range(0x60, 0x70)) | {0xC0, 0xC1, 0xC8, 0xC9, 0x0F}
COPROCESSOR = set(range(0xD8, 0xE0)) | {0x9B}
PREFIXES = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3}

# DOS error codes.
NOTFOUND, NOHANDLES, DENIED, BADHANDLE, BADFUNCTION = 2, 4, 5, 6, 1


class Stop(Exception):
    pass


class Screen:
    """A BIOS text screen on video memory: columns x lines cells, each a
    character byte and an attribute byte, lines 160 bytes apart in video
    memory as on every PC adapter."""

    def __init__(self, machine, columns, lines, mode):
        self.m, self.columns, self.lines, self.mode = machine, columns, lines, mode
        self.base = 0xB0000 if mode == 7 else 0xB8000

    def address(self, column, line):
        return self.base + 160 * line + 2 * column

    def cell(self, column, line):
        data = self.m.uc.mem_read(self.address(column, line), 2)
        return data[0], data[1]

    def put(self, column, line, char=None, attr=None):
        at = self.address(column, line)
        if char is not None:
            self.m.uc.mem_write(at, bytes([char & 0xFF]))
        if attr is not None:
            self.m.uc.mem_write(at + 1, bytes([attr & 0xFF]))

    def scroll(self, top, left, bottom, right, count, attr, up=True):
        """Function 06h (up) or 07h (down) on the window, clipped to the
        screen; a count of 0, or one as high as the window, clears it."""
        bottom, right = min(bottom, self.lines - 1), min(right, self.columns - 1)
        if top > bottom or left > right:
            return
        height = bottom - top + 1
        if count == 0 or count >= height:
            count = height
        lines = list(range(top, bottom + 1))
        if not up:
            lines.reverse()
        for i, line in enumerate(lines):
            source = i + count
            for column in range(left, right + 1):
                if source < height:
                    char, a = self.cell(column, lines[source])
                    self.put(column, line, char, a)
                else:
                    self.put(column, line, 0x20, attr)

    def text(self):
        """The characters and attributes of every cell, line by line."""
        chars, attrs = bytearray(), bytearray()
        for line in range(self.lines):
            row = self.m.uc.mem_read(self.address(0, line), 2 * self.columns)
            chars += row[0::2]
            attrs += row[1::2]
        return chars, attrs


class File:
    def __init__(self, name, handle):
        self.name, self.position, self.refs = name, 0, 1
        self.handle = handle


class Machine:
    def __init__(self, program, screen='pc', mode=None, stdin=b'', holds=None,
                 files=None, readonly=(), directories=(), diskfull=False,
                 dosversion=None, ticks=1000, ticklength=500, limit=50_000_000,
                 watch=None, snaps=(), tail=b''):
        """program: the .COM file's bytes. screen: 'palmtop' (40x16, int 15h
        answers the identification, DOS 3.22) or 'pc' (80x25, DOS 5.0).
        mode: the video mode the BIOS reports (PC: 3, or 7 for monochrome).
        stdin: the bytes of standard input; holds: {position: n}, the key
        at that position of the input is not yet waiting for the first n
        key-waiting tests that meet it. files: {NAME: bytes} on the disk;
        readonly and directories: names that cannot be written or are
        directories. diskfull: writes to files write nothing. ticks: the
        tick count at start. limit: instructions before the run is stopped
        as hung. watch: (first, last) address ranges whose instructions are
        counted apart in `watched` (a benchmark's pause loop). snaps:
        positions of the input before whose reading the screen and the
        cursor are kept in `snapshots`, as the program left them. tail: the
        command tail, what follows the program's name on its command line
        (DOS keeps it in the PSP at 80h, its length first, a CR after it)."""
        self.palmtop = screen == 'palmtop'
        if mode is None:
            mode = 7 if self.palmtop else 3
        self.uc = uc = Uc(UC_ARCH_X86, UC_MODE_16)
        uc.mem_map(0, 0x100000)
        self.video = Screen(self, 40, 16, mode) if self.palmtop else Screen(self, 80, 25, mode)
        self.cursor = (0, 0)
        for line in range(self.video.lines):
            for column in range(self.video.columns):
                self.video.put(column, line, 0x20, 0x07)
        self.dosversion = dosversion or ((3, 22) if self.palmtop else (5, 0))
        self.stdin, self.inpos = bytes(stdin), 0
        self.holds = dict(holds or {})
        self.stdout, self.stderr = bytearray(), bytearray()
        self.files = {k.upper(): bytearray(v) for k, v in (files or {}).items()}
        self.committed = {k: bytes(v) for k, v in self.files.items()}
        self.readonly = {n.upper() for n in readonly}
        self.directories = {n.upper() for n in directories}
        self.diskfull = diskfull
        self.handles = {0: 'stdin', 1: 'stdout', 2: 'stderr', 3: 'aux', 4: 'prn'}
        self.calls = []           # (interrupt, AX, BX, CX, DX) of every call
        self.bells = 0
        self.polls = 0
        self.keyreads = []        # (instructions executed, code) of each key read
        self.snaps, self.snapshots = set(snaps), []
        self.status = None        # the exit status once the program ended
        self.fault = None         # why the run stopped otherwise
        self.executed = 0
        self.watch = list(watch or [])
        self.watched = 0
        self.ticklength = ticklength
        self.limit = limit
        self.checked = set()
        self.disassembler = Cs(CS_ARCH_X86, CS_MODE_16)
        self.setticks(ticks)
        self.load(program, tail)
        uc.hook_add(UC_HOOK_CODE, self.step)
        uc.hook_add(UC_HOOK_INTR, self.interrupt)

    # --- memory and registers

    def reg(self, r):
        return self.uc.reg_read(r)

    def setreg(self, r, value):
        self.uc.reg_write(r, value & 0xFFFF)

    def byteregs(self, r):
        value = self.reg(r)
        return value >> 8, value & 0xFF

    def setflag(self, flag, on):
        flags = self.reg(UC_X86_REG_FLAGS)
        self.uc.reg_write(UC_X86_REG_FLAGS, flags | flag if on else flags & ~flag)

    def ok(self, ax=None):
        if ax is not None:
            self.setreg(UC_X86_REG_AX, ax)
        self.setflag(CARRY, False)

    def error(self, code):
        self.setreg(UC_X86_REG_AX, code)
        self.setflag(CARRY, True)

    def setal(self, al):
        self.setreg(UC_X86_REG_AX, self.reg(UC_X86_REG_AX) & 0xFF00 | al & 0xFF)

    def linear(self, segreg, offset):
        return (self.reg(segreg) << 4) + (offset & 0xFFFF)

    def string(self, segreg, offset, end=0):
        out, at = bytearray(), self.linear(segreg, offset)
        while True:
            c = self.uc.mem_read(at, 1)[0]
            if c == end:
                return bytes(out)
            out.append(c)
            at += 1

    def ticks(self):
        data = self.uc.mem_read(0x46C, 4)
        return int.from_bytes(data, 'little')

    def setticks(self, count):
        self.uc.mem_write(0x46C, (count % TICKSPERDAY).to_bytes(4, 'little'))

    def load(self, program, tail):
        base = SEGMENT << 4
        psp = bytearray(256)
        psp[0:2] = b'\xCD\x20'
        psp[2:4] = TOPOFMEMORY.to_bytes(2, 'little')
        psp[0x2C:0x2E] = ENVIRONMENT.to_bytes(2, 'little')
        psp[0x80:0x82 + len(tail)] = bytes([len(tail)]) + tail + b'\x0D'
        self.uc.mem_write(base, bytes(psp))
        self.uc.mem_write(base + 0x100, program)
        self.uc.mem_write(ENVIRONMENT << 4, b'\0\0\1\0C:\\PROG.COM\0')
        for r in (UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS):
            self.uc.reg_write(r, SEGMENT)
        self.uc.reg_write(UC_X86_REG_SP, 0xFFFE)  # a return lands on INT 20h
        self.uc.mem_write(base + 0xFFFE, b'\0\0')

    # --- running

    def run(self):
        """Runs the program until it ends, faults, or its input runs out.
        Returns self."""
        try:
            self.uc.emu_start(0x100, 0xFFFFFFFF)
        except UcError as e:
            if self.status is None and self.fault is None:
                self.fault = 'the processor stopped: %s at %04X:%04X' % (
                    e, self.reg(UC_X86_REG_CS), self.reg(UC_X86_REG_IP))
        if self.status is None and self.fault is None:
            self.fault = 'the program stopped without ending'
        return self

    def stop(self, fault=None):
        if fault and self.fault is None:
            self.fault = fault
        self.uc.emu_stop()

    def step(self, uc, address, size, user):
        self.executed += 1
        if self.executed % self.ticklength == 0:
            self.setticks(self.ticks() + 1)
        if self.executed > self.limit:
            self.stop('more than %d instructions: the program hangs' % self.limit)
            return
        for first, last in self.watch:
            if first <= address <= last:
                self.watched += 1
                break
        if address in self.checked:
            return
        self.checked.add(address)
        code = bytes(uc.mem_read(address, size))
        i = 0
        while i < len(code) - 1 and code[i] in PREFIXES:
            i += 1
        op = code[i]
        if op in NOT8088 or op in COPROCESSOR:
            what = 'a coprocessor instruction' if op in COPROCESSOR else \
                'an instruction that an 8088 does not have'
            self.stop('%s at %04X:%04X: %s' % (what, self.reg(UC_X86_REG_CS),
                      address - (self.reg(UC_X86_REG_CS) << 4), self.name(address, code)))

    def name(self, address, code):
        for insn in self.disassembler.disasm(code, address):
            return '%s %s (%s)' % (insn.mnemonic, insn.op_str, code.hex(' '))
        return '(%s)' % code.hex(' ')

    def interrupt(self, uc, number, user):
        regs = [self.reg(r) for r in (UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX)]
        self.calls.append((number, *regs))
        handler = {0x10: self.bios10, 0x15: self.bios15, 0x16: self.bios16,
                   0x1A: self.bios1a, 0x20: lambda: self.exit(0), 0x21: self.dos}.get(number)
        if handler is None:
            self.stop('interrupt %02Xh with AX=%04X, which this PC does not serve'
                      % (number, regs[0]))
            return
        handler()

    # --- the BIOS

    def bios10(self):
        ah, al = self.byteregs(UC_X86_REG_AX)
        bh, bl = self.byteregs(UC_X86_REG_BX)
        ch, cl = self.byteregs(UC_X86_REG_CX)
        dh, dl = self.byteregs(UC_X86_REG_DX)
        cx = self.reg(UC_X86_REG_CX)
        v, (column, line) = self.video, self.cursor
        if ah == 0x02:
            self.cursor = (dl, dh)
        elif ah == 0x03:
            self.setreg(UC_X86_REG_DX, line << 8 | column)
            self.setreg(UC_X86_REG_CX, 0x0607)
        elif ah in (0x06, 0x07):
            v.scroll(ch, cl, dh, dl, al, bh, up=ah == 0x06)
        elif ah == 0x08:
            if column < v.columns and line < v.lines:
                char, attr = v.cell(column, line)
                self.setreg(UC_X86_REG_AX, attr << 8 | char)
        elif ah in (0x09, 0x0A):
            at = line * v.columns + column
            for i in range(at, min(at + cx, v.columns * v.lines)):
                v.put(i % v.columns, i // v.columns, al, bl if ah == 0x09 else None)
        elif ah == 0x0E:
            self.teletype(al)
        elif ah == 0x0F:
            self.setreg(UC_X86_REG_AX, v.columns << 8 | v.mode)
            self.setreg(UC_X86_REG_BX, self.reg(UC_X86_REG_BX) & 0xFF)
        else:
            self.stop('video function %02Xh, which this BIOS does not have' % ah)

    def teletype(self, c):
        """0Eh: the character at the cursor, which moves on; bell, back
        space, carriage return and line feed act; past the last line the
        screen scrolls up a line."""
        v, (column, line) = self.video, self.cursor
        if c == 7:
            self.bells += 1
            return
        if c == 8:
            column = max(column - 1, 0)
        elif c == 13:
            column = 0
        elif c == 10:
            line += 1
        else:
            if column < v.columns and line < v.lines:
                v.put(column, line, c)
            column += 1
            if column >= v.columns:
                column, line = 0, line + 1
        if line >= v.lines:
            attr = v.cell(min(column, v.columns - 1), v.lines - 1)[1]
            v.scroll(0, 0, v.lines - 1, v.columns - 1, 1, attr)
            line = v.lines - 1
        self.cursor = (column, line)

    def bios15(self):
        if self.palmtop and self.reg(UC_X86_REG_AX) == 0x4DD4:
            self.setreg(UC_X86_REG_BX, 0x4850)   # 'H', 'P'
            self.setreg(UC_X86_REG_CX, 0x0101)
            self.setflag(CARRY, False)
        else:
            self.setreg(UC_X86_REG_AX, self.reg(UC_X86_REG_AX) & 0xFF | 0x8600)
            self.setflag(CARRY, True)

    def bios16(self):
        ah = self.reg(UC_X86_REG_AX) >> 8
        if ah in (0x00, 0x10):
            c = self.readinput()
            if c is not None:
                self.setreg(UC_X86_REG_AX, c)
        elif ah in (0x01, 0x11):
            waiting = self.inputwaiting()
            self.setflag(ZERO, not waiting)
            if waiting:
                self.setreg(UC_X86_REG_AX, self.stdin[self.inpos])
        else:
            self.stop('keyboard function %02Xh, which this BIOS does not have' % ah)

    def bios1a(self):
        ah = self.reg(UC_X86_REG_AX) >> 8
        if ah != 0:
            self.stop('clock function %02Xh, which this BIOS does not have' % ah)
            return
        count = self.ticks()
        self.setreg(UC_X86_REG_CX, count >> 16)
        self.setreg(UC_X86_REG_DX, count)
        self.setal(0)

    # --- standard input: keys and redirected input are one stream

    def inputwaiting(self):
        self.polls += 1
        if self.inpos >= len(self.stdin):
            self.stop('the program waited for input after the last byte')
            return False
        held = self.holds.get(self.inpos, 0)
        if held > 0:
            self.holds[self.inpos] = held - 1
            return False
        return True

    def readinput(self):
        if self.inpos >= len(self.stdin):
            self.stop('the program read input after the last byte')
            return None
        if self.inpos in self.snaps:
            self.snaps.discard(self.inpos)
            self.snapshots.append((self.screen(), self.cursor))
        c = self.stdin[self.inpos]
        self.inpos += 1
        self.keyreads.append((self.executed, c))
        return c

    # --- DOS

    def output(self, handle, data):
        if self.handles.get(handle) == 'stderr':
            self.stderr += data
        else:
            self.bells += data.count(7)
            self.stdout += data

    def exit(self, status):
        self.status = status
        self.uc.emu_stop()

    def dos(self):
        """Interrupt 21h: 01h, 02h, 06h, 07h, 08h, 09h, 0Bh (console); 19h,
        1Ah, 25h, 2Ah, 2Ch, 30h, 35h, 44h 00h, 47h, 48h, 49h, 4Ah, 62h;
        3Ch, 3Dh, 3Eh, 3Fh, 40h, 41h, 42h, 45h, 46h (handles); 68h commit
        from DOS 3.30; 00h and 4Ch (end)."""
        ax = self.reg(UC_X86_REG_AX)
        ah, al = ax >> 8, ax & 0xFF
        bx, cx, dx = (self.reg(r) for r in (UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX))
        dl = dx & 0xFF
        if ah in (0x01, 0x07, 0x08):
            c = self.readinput()
            if c is not None:
                self.setal(c)
                if ah == 0x01:
                    self.output(1, bytes([c]))
        elif ah == 0x02:
            self.output(1, bytes([dl]))
        elif ah == 0x06:
            if dl != 0xFF:
                self.output(1, bytes([dl]))
            else:
                waiting = self.inputwaiting()
                self.setflag(ZERO, not waiting)
                if waiting:
                    self.setal(self.readinput())
        elif ah == 0x09:
            self.output(1, self.string(UC_X86_REG_DS, dx, ord('$')))
        elif ah == 0x0B:
            self.setal(0xFF if self.inputwaiting() else 0)
        elif ah == 0x19:
            self.setal(2)
        elif ah == 0x1A:
            pass
        elif ah == 0x25:
            self.uc.mem_write(4 * al, dx.to_bytes(2, 'little')
                              + self.reg(UC_X86_REG_DS).to_bytes(2, 'little'))
        elif ah == 0x35:
            vector = self.uc.mem_read(4 * al, 4)
            self.setreg(UC_X86_REG_BX, int.from_bytes(vector[0:2], 'little'))
            self.uc.reg_write(UC_X86_REG_ES, int.from_bytes(vector[2:4], 'little'))
        elif ah == 0x2A:
            self.setreg(UC_X86_REG_CX, 1991)
            self.setreg(UC_X86_REG_DX, 0x0401)
            self.setal(1)
        elif ah == 0x2C:
            self.setreg(UC_X86_REG_CX, 0)
            self.setreg(UC_X86_REG_DX, 0)
        elif ah == 0x30:
            major, minor = self.dosversion
            self.setreg(UC_X86_REG_AX, minor << 8 | major)
            self.setreg(UC_X86_REG_BX, 0)
            self.setreg(UC_X86_REG_CX, 0)
        elif ah == 0x44 and al == 0x00:
            kind = self.handles.get(bx)
            if kind is None:
                self.error(BADHANDLE)
            else:
                # Standard input comes from bytes, as if redirected from a
                # file; the others are the console's output and devices.
                info = {'stdout': 0x82, 'stderr': 0x82, 'aux': 0x80, 'prn': 0x80}
                self.setreg(UC_X86_REG_DX, info.get(kind, 0) if isinstance(kind, str) else 0)
                self.ok()
        elif ah == 0x47:
            self.uc.mem_write(self.linear(UC_X86_REG_DS, self.reg(UC_X86_REG_SI)), b'\0')
            self.ok()
        elif ah in (0x48, 0x49, 0x4A):
            self.memory(ah, bx)
        elif ah == 0x62:
            self.setreg(UC_X86_REG_BX, SEGMENT)
        elif ah == 0x3C:
            self.create(self.string(UC_X86_REG_DS, dx).decode('ascii').upper())
        elif ah == 0x3D:
            self.open(self.string(UC_X86_REG_DS, dx).decode('ascii').upper(), al & 3)
        elif ah == 0x3E:
            self.close(bx)
        elif ah == 0x3F:
            self.read(bx, cx, dx)
        elif ah == 0x40:
            self.write(bx, cx, dx)
        elif ah == 0x41:
            name = self.string(UC_X86_REG_DS, dx).decode('ascii').upper()
            if name in self.files and name not in self.readonly:
                del self.files[name]
                self.committed.pop(name, None)
                self.ok()
            else:
                self.error(DENIED if name in self.files else NOTFOUND)
        elif ah == 0x42:
            self.seek(bx, al, cx << 16 | dx)
        elif ah == 0x45:
            self.duplicate(bx)
        elif ah == 0x46:
            self.close(cx, quiet=True)
            self.duplicate(bx, cx)
        elif ah == 0x68 and self.dosversion >= (3, 30):
            self.commit(bx)
        elif ah == 0x00:
            self.exit(0)
        elif ah == 0x4C:
            self.exit(al)
        else:
            self.stop('DOS function %02Xh (AX=%04X), which this DOS does not have' % (ah, ax))
            self.error(BADFUNCTION)

    def memory(self, ah, bx):
        # The program owns everything from its PSP to the top of memory.
        if ah == 0x4A:
            if SEGMENT + bx > TOPOFMEMORY:
                self.setreg(UC_X86_REG_BX, TOPOFMEMORY - SEGMENT)
                self.error(8)
            else:
                self.ok()
        elif ah == 0x48:
            self.setreg(UC_X86_REG_BX, 0)
            self.error(8)
        else:
            self.ok()

    def newhandle(self):
        for h in range(5, 20):
            if h not in self.handles:
                return h
        return None

    def create(self, name):
        h = self.newhandle()
        if h is None:
            self.error(NOHANDLES)
        elif name in self.readonly or name in self.directories:
            self.error(DENIED)
        else:
            self.files[name] = bytearray()
            self.handles[h] = File(name, h)
            self.ok(h)

    def open(self, name, access):
        h = self.newhandle()
        if h is None:
            self.error(NOHANDLES)
        elif name in self.directories or (access != 0 and name in self.readonly):
            self.error(DENIED)
        elif name not in self.files:
            self.error(NOTFOUND)
        else:
            self.handles[h] = File(name, h)
            self.ok(h)

    def commit(self, h):
        f = self.handles.get(h)
        if isinstance(f, File) and f.name in self.files:
            self.committed[f.name] = bytes(self.files[f.name])
        self.ok()

    def close(self, h, quiet=False):
        f = self.handles.get(h)
        if f is None:
            if not quiet:
                self.error(BADHANDLE)
            return
        if isinstance(f, File):
            self.commit(h)
            f.refs -= 1
        del self.handles[h]
        self.ok()

    def duplicate(self, h, to=None):
        f = self.handles.get(h)
        new = self.newhandle() if to is None else to
        if f is None:
            self.error(BADHANDLE)
        elif new is None:
            self.error(NOHANDLES)
        else:
            if isinstance(f, File):
                f.refs += 1
            self.handles[new] = f
            self.ok(new)

    def read(self, h, count, offset):
        f = self.handles.get(h)
        if f == 'stdin':
            data = bytearray()
            while len(data) < count and self.inpos < len(self.stdin):
                data.append(self.readinput())
        elif isinstance(f, File):
            content = self.files.get(f.name, b'')
            data = bytes(content[f.position:f.position + count])
            f.position += len(data)
        else:
            self.error(BADHANDLE if f is None else DENIED)
            return
        self.uc.mem_write(self.linear(UC_X86_REG_DS, offset), bytes(data))
        self.ok(len(data))

    def write(self, h, count, offset):
        f = self.handles.get(h)
        data = bytes(self.uc.mem_read(self.linear(UC_X86_REG_DS, offset), count))
        if isinstance(f, str) and f != 'stdin':
            self.output(h, data)
            self.ok(count)
        elif isinstance(f, File):
            if self.diskfull:
                self.ok(0)
                return
            content = self.files.setdefault(f.name, bytearray())
            if count == 0:
                del content[f.position:]
            else:
                content[f.position:f.position + len(data)] = data
                f.position += len(data)
            self.ok(count)
        else:
            self.error(BADHANDLE if f is None else DENIED)

    def seek(self, h, how, distance):
        f = self.handles.get(h)
        if not isinstance(f, File):
            self.error(BADHANDLE if f is None else DENIED)
            return
        if distance & 0x80000000:
            distance -= 1 << 32
        base = (0, f.position, len(self.files.get(f.name, b'')))[how] if how < 3 else None
        if base is None:
            self.error(BADFUNCTION)
            return
        f.position = max(base + distance, 0)
        self.setreg(UC_X86_REG_DX, f.position >> 16)
        self.ok(f.position & 0xFFFF)

    # --- what a test reads

    def screen(self):
        """(chars, attrs) of the whole screen, line by line."""
        return self.video.text()
