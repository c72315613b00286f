#!/usr/bin/env python3
"""Talk to a program on a pseudo-terminal as a user at its command line does.

    terminal.py DIALOGUE TRANSCRIPT -- PROGRAM ARGS...

DIALOGUE holds one step a line:
    < TEXT   wait until TEXT has appeared in the output since the last step
    > TEXT   type TEXT and Enter ("> " alone types only Enter)
    EOF      type the end-of-input key (Ctrl-D at the line's start)
TRANSCRIPT gets everything the terminal showed (typed input echoed as a terminal echoes it).
Ends with the program's exit status; 3 when a waited-for text did not come (the text and
what came instead are printed).
"""
import os
import pty
import select
import subprocess
import sys
import termios

# Only a guard against a program that stopped answering; a step takes well under a second.
STEP_LIMIT_S = 60.0


def main():
    if len(sys.argv) < 5 or sys.argv[3] != "--":
        sys.exit(__doc__)
    dialogue, transcript, argv = sys.argv[1], sys.argv[2], sys.argv[4:]
    master, slave = pty.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.ONLCR  # the program's "\n" stays "\n" in the transcript
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, close_fds=True, start_new_session=True)
    os.close(slave)
    seen = b""  # all output
    mark = 0  # where the last awaited text ended

    def read_some(timeout):
        nonlocal seen
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(master, 4096)
        except OSError:  # the program closed the terminal
            data = b""
        if not data:
            return None
        seen += data
        return True

    def finish(status, message=None):
        with open(transcript, "wb") as out:
            out.write(seen)
        if message:
            print(message, file=sys.stderr)
        sys.exit(status)

    with open(dialogue, encoding="utf-8") as steps:
        for step in steps.read().splitlines():
            if step.startswith("< "):
                want = step[2:].encode("utf-8")
                waited = 0.0
                while seen.find(want, mark) < 0:
                    got = read_some(0.5)
                    if got is None:
                        break
                    if got is False:
                        waited += 0.5
                        if waited >= STEP_LIMIT_S:
                            break
                at = seen.find(want, mark)
                if at < 0:
                    proc.kill()
                    proc.wait()
                    finish(3, "terminal: waited for %r; came: %r" % (step[2:], seen[mark:].decode("utf-8", "replace")))
                mark = at + len(want)
            elif step.startswith(">"):
                os.write(master, step[2:].encode("utf-8") + b"\n")
            elif step == "EOF":
                os.write(master, bytes([attrs[6][termios.VEOF][0]]))
            elif step:
                sys.exit("terminal: unknown step %r" % step)
    # Read what the program still says until it closes the terminal.
    while read_some(STEP_LIMIT_S):
        pass
    finish(proc.wait())


if __name__ == "__main__":
    main()
