"""What the save checks share: the file's framing and how a check ends."""


def fnv1a(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def encode(body, version=2):
    """A save file around BODY with its checksum made right."""
    return b"PANDAL-SAVE %d %016x %d\n" % (version, fnv1a(body), len(body)) + body


def report(faults, counted=""):
    """Prints each fault and the tally (COUNTED goes before it); the exit status."""
    for fault in faults:
        print(fault)
    print(f"{counted}{len(faults)} faults")
    return 1 if faults else 0
