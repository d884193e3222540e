#!/usr/bin/python3
# Runs the screen reader of /usr/bin/orca for one test, with its own arguments.
# Three changes to its start-up: the debug file is written line by line, so that a test
# reads each utterance as it is spoken; it starts beside the other screen readers of the
# same user (other tests run theirs at the same time); and it keeps this launcher's
# process name, so that theirs do not refuse to start beside it.
import builtins
import sys
import types

ORCA = "/usr/bin/orca"
program = types.ModuleType("orca_program")
program.__file__ = ORCA
with builtins.open(ORCA, encoding="utf-8") as source:
    exec(compile(source.read(), ORCA, "exec"), program.__dict__)


def line_buffered_open(file, mode="r", *args, **kwargs):
    kwargs.setdefault("buffering", 1)
    return builtins.open(file, mode, *args, **kwargs)


program.open = line_buffered_open
program.otherOrcas = lambda: []
program.setProcessName = lambda name: True
sys.argv[0] = "orca"
sys.exit(program.main())
