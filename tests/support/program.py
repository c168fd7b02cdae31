"""How the checks start the tool's programs. A Windows build (a name ending in
".exe") runs through Wine on any other system, with the environment that
scripts/wine-prefix describes; on Windows and for native builds the program
runs as it is."""
import os
import shutil

ON_WINDOWS = os.name == "nt"


def is_windows_program(path):
    return str(path).lower().endswith(".exe")


def command(path):
    """The argument list that starts the program at path."""
    if is_windows_program(path) and not ON_WINDOWS:
        return [shutil.which("wine") or "wine", str(path)]
    return [str(path)]


def suffix(path):
    """".exe" for a Windows program: a copy of it must keep the suffix."""
    return ".exe" if is_windows_program(path) else ""
