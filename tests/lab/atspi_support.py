"""What the lab's end-to-end scripts share: polling a condition with a
deadline, and walking the accessibility tree."""

import time

import pyatspi

TIMEOUT = 30.0  # seconds for any one condition; a slow CI machine needs the room
POLL = 0.05


def wait_for(what, condition, timeout=TIMEOUT, poll=POLL):
    """Polls condition until it returns something true; fails after timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = condition()
        except Exception as error:  # the tree changes under us while the window builds
            last = error
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what} (last: {last!r})")
        time.sleep(poll)


def walk(root):
    """Every accessible under root, depth first, but not the cells of tables:
    each of those is a round trip over the bus, and there are thousands."""
    stack = [root]
    while stack:
        accessible = stack.pop()
        yield accessible
        if accessible.getRole() != pyatspi.ROLE_TABLE:
            stack.extend(child for child in reversed(list(accessible)) if child is not None)
