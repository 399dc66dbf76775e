#!/usr/bin/env python3
"""A DOS program run on an emulated PC (QEMU) under tinydos, the boot-sector
stand-in for DOS: one boot runs the program once for each input, and gives
back each run's standard output, standard error and exit status.

    tinydos.py x87 TINYDOS.BIN VANTSET.COM X87MODEL COUNT
        x87model's polynomials, whose values lie far beyond 2^53: each report
        must be the one that the x87 arithmetic gives, the exit status 0.
    tinydos.py dialogues TINYDOS.BIN VANTSET.COM DIR...
        the calculator's dialogues DIR/NAME.in: standard output must equal
        NAME.out, standard error NAME.err or be empty where there is none,
        and the exit status be the one in NAME.status, or 0; CRs are
        dropped first.

Exits 77 when qemu-system-i386 is missing.
"""
import glob
import os
import shutil
import struct
import subprocess
import sys
import tempfile


def sectors(data):
    return data + b"\0" * (-len(data) % 512)


def run(boot, com, inputs, work):
    """Runs com once on each input; returns [(stdout, stderr, status)]."""
    program = open(com, "rb").read()
    blob = b"".join(struct.pack("<H", len(text)) + text for text in inputs)
    if len(program) > 0xFF00 or len(blob) > 0xFFFF:
        raise SystemExit("too many or too large inputs for one boot")
    header = struct.pack("<HHHH", len(program), len(sectors(program)) // 512, len(inputs),
                         len(sectors(blob)) // 512)
    disk = open(boot, "rb").read() + sectors(header) + sectors(program) + sectors(blob)
    image = os.path.join(work, "disk.img")
    open(image, "wb").write(disk + b"\0" * (-len(disk) % (64 * 1024)))
    out, err = os.path.join(work, "out.bin"), os.path.join(work, "err.bin")
    try:
        result = subprocess.run(
            [shutil.which("qemu-system-i386"), "-machine", "pc", "-accel", "tcg", "-m", "16",
             "-display", "none", "-nodefaults", "-no-reboot", "-monitor", "none",
             "-drive", "file=%s,format=raw,if=ide" % image,
             "-debugcon", "file:" + out, "-serial", "file:" + err,
             "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04"],
            stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
    except subprocess.TimeoutExpired:
        raise SystemExit("the emulator did not finish within 600 s")
    if result.returncode != 1:  # the debug exit device's status for a 0 written
        raise SystemExit("the emulator ended with status %d: %s"
                         % (result.returncode, result.stderr.decode()))
    # Each run's output ends with 1Eh and its status digit; its standard
    # error with 1Eh.
    outs = open(out, "rb").read().split(b"\x1e")
    errs = open(err, "rb").read().split(b"\x1e")
    runs = []
    for i in range(len(inputs)):
        if i + 1 >= len(outs):
            break
        text = outs[i][1:] if i else outs[i]
        runs.append((text, errs[i] if i < len(errs) else b"", outs[i + 1][:1].decode()))
    return runs


def x87(boot, com, model, count, work):
    subprocess.run([model, "87", str(count), work], check=True)
    names = sorted(os.path.basename(p)[:-3] for p in glob.glob(os.path.join(work, "P*.IN")))
    inputs = [open(os.path.join(work, n + ".IN"), "rb").read() for n in names]
    runs = run(boot, com, inputs, work)
    failed = len(names) - len(runs)
    for name, given, (out, _, status) in zip(names, inputs, runs):
        report = [line for line in out.decode().replace("\r", "").split("\n")
                  if line.startswith(("d", " T: "))]
        want = open(os.path.join(work, name + ".EXP")).read().splitlines()
        if report != want or status != "0":
            print("%s (%s): exit status %s, report (expected, then got):"
                  % (name, given.decode().strip(), status))
            print("\n".join(want + report))
            failed += 1
    print("VANTSET.COM in QEMU: %d of %d reports as the x87 model computes them"
          % (len(names) - failed, len(names)))
    return 1 if failed else 0


def dialogues(boot, com, folders, work):
    bases = sorted(p[:-3] for folder in folders for p in glob.glob(os.path.join(folder, "*.in")))
    inputs = [open(base + ".in", "rb").read() for base in bases]
    runs = run(boot, com, inputs, work)
    failed = len(bases) - len(runs)
    for base, (out, err, status) in zip(bases, runs):
        name = os.path.basename(base)
        errfile = base + ".err"
        statusfile = base + ".status"
        want = (open(base + ".out", "rb").read(),
                open(errfile, "rb").read() if os.path.exists(errfile) else b"",
                open(statusfile).read().strip() if os.path.exists(statusfile) else "0")
        got = (out.replace(b"\r", b""), err.replace(b"\r", b""), status)
        for what, w, g in zip(("standard output", "standard error", "exit status"), want, got):
            if w != g:
                print("%s: %s differs\n--- expected\n%s\n--- got\n%s" % (name, what, w, g))
        failed += want != got
    print("VANTSET.COM on an emulated PC: %d of %d dialogues as expected"
          % (len(bases) - failed, len(bases)))
    return 1 if failed else 0


def main():
    if not shutil.which("qemu-system-i386"):
        print("qemu-system-i386 is not installed")
        return 77
    with tempfile.TemporaryDirectory() as work:
        if sys.argv[1] == "x87":
            return x87(sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5]), work)
        return dialogues(sys.argv[2], sys.argv[3], sys.argv[4:], work)


if __name__ == "__main__":
    sys.exit(main())
