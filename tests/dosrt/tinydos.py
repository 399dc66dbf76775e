#!/usr/bin/env python3
"""VANTSET.COM itself on an emulated PC whose x87 keeps full working
precision (QEMU), under the boot-sector stand-in for DOS, tinydos.

x87model writes polynomials whose values lie far beyond 2^53 with the report
that the x87 arithmetic gives; every one goes through VANTSET.COM in one boot
of the emulator, and its report must match, and its exit status be 0.

    qemux87.py TINYDOS.BIN VANTSET.COM X87MODEL COUNT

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


def main():
    boot, com, model, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    qemu = shutil.which("qemu-system-i386")
    if not qemu:
        print("qemu-system-i386 is not installed")
        return 77
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([model, "87", str(count), work], check=True)
        names = sorted(os.path.basename(p)[:-3] for p in glob.glob(os.path.join(work, "P*.IN")))
        program = open(com, "rb").read()
        inputs = b""
        for name in names:
            text = open(os.path.join(work, name + ".IN"), "rb").read()
            inputs += struct.pack("<H", len(text)) + text
        if len(program) > 0xFF00 or len(inputs) > 0xFFFF:
            print("too many or too large inputs for one boot")
            return 1
        header = struct.pack("<HHHH", len(program), len(sectors(program)) // 512, len(names),
                             len(sectors(inputs)) // 512)
        disk = open(boot, "rb").read() + sectors(header) + sectors(program) + sectors(inputs)
        image = os.path.join(work, "disk.img")
        open(image, "wb").write(disk + b"\0" * (-len(disk) % (64 * 1024)))
        out, err = os.path.join(work, "out.bin"), os.path.join(work, "err.bin")
        try:
            run = subprocess.run(
                [qemu, "-machine", "pc", "-accel", "tcg", "-m", "16", "-display", "none",
                 "-nodefaults", "-no-reboot", "-monitor", "none",
                 "-drive", "file=%s,format=raw,if=ide" % image,
                 "-debugcon", "file:" + out, "-serial", "file:" + err,
                 "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04"],
                stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        except subprocess.TimeoutExpired:
            print("the emulator did not finish within 600 s")
            return 1
        if run.returncode != 1:  # the debug exit device's status for a 0 written
            print("the emulator ended with status %d: %s" % (run.returncode, run.stderr.decode()))
            return 1
        runs = open(out, "rb").read().split(b"\x1e")
        failed = 0
        for i, name in enumerate(names):
            if i + 1 >= len(runs):
                print("%s: no output" % name)
                failed += 1
                continue
            # Each run's status starts the text that follows its end mark.
            status = runs[i + 1][:1].decode()
            text = runs[i][1:] if i else runs[i]
            report = [line for line in text.decode().replace("\r", "").split("\n")
                      if line.startswith(("d", " T: "))]
            want = open(os.path.join(work, name + ".EXP")).read().splitlines()
            if report != want or status != "0":
                given = open(os.path.join(work, name + ".IN")).read().strip()
                print("%s (%s): exit status %s, report (expected, then got):" % (name, given, status))
                print("\n".join(want))
                print("\n".join(report))
                failed += 1
        print("VANTSET.COM on an emulated x87: %d of %d reports as the x87 computes them"
              % (len(names) - failed, len(names)))
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
