# The records of the game's storage files as the soak reads them: a MessagePack reader of its own, since
# the soak runs with nothing installed beyond Python.
import struct

def unpack(b, i=0):
    """One MessagePack value from b at i: (value, next index)."""
    t = b[i]; i += 1
    if t <= 0x7f: return t, i
    if t >= 0xe0: return t - 0x100, i
    if 0x80 <= t <= 0x8f: return _map(b, i, t & 0x0f)
    if 0x90 <= t <= 0x9f: return _arr(b, i, t & 0x0f)
    if 0xa0 <= t <= 0xbf: n = t & 0x1f; return b[i:i + n].decode(errors="replace"), i + n
    if t == 0xc0: return None, i
    if t == 0xc2: return False, i
    if t == 0xc3: return True, i
    fixed = {0xcc: ">B", 0xcd: ">H", 0xce: ">I", 0xcf: ">Q", 0xd0: ">b", 0xd1: ">h", 0xd2: ">i", 0xd3: ">q",
             0xca: ">f", 0xcb: ">d"}
    if t in fixed:
        size = struct.calcsize(fixed[t]); return struct.unpack(fixed[t], b[i:i + size])[0], i + size
    lengths = {0xc4: ">B", 0xc5: ">H", 0xc6: ">I", 0xd9: ">B", 0xda: ">H", 0xdb: ">I"}
    if t in lengths:
        size = struct.calcsize(lengths[t]); n = struct.unpack(lengths[t], b[i:i + size])[0]; i += size
        raw = b[i:i + n]
        return (raw.decode(errors="replace") if t >= 0xd9 else bytes(raw)), i + n
    if t in (0xdc, 0xdd):
        size = 2 if t == 0xdc else 4; n = int.from_bytes(b[i:i + size], "big"); return _arr(b, i + size, n)
    if t in (0xde, 0xdf):
        size = 2 if t == 0xde else 4; n = int.from_bytes(b[i:i + size], "big"); return _map(b, i + size, n)
    if t in (0xd4, 0xd5, 0xd6, 0xd7, 0xd8):
        n = {0xd4: 1, 0xd5: 2, 0xd6: 4, 0xd7: 8, 0xd8: 16}[t]; return ("ext", bytes(b[i + 1:i + 1 + n])), i + 1 + n
    if t in (0xc7, 0xc8, 0xc9):
        size = {0xc7: 1, 0xc8: 2, 0xc9: 4}[t]; n = int.from_bytes(b[i:i + size], "big"); i += size
        return ("ext", bytes(b[i + 1:i + 1 + n])), i + 1 + n
    raise ValueError(f"type byte {t:#x}")

def _arr(b, i, n):
    out = []
    for _ in range(n):
        v, i = unpack(b, i); out.append(v)
    return out, i

def _map(b, i, n):
    out = {}
    for _ in range(n):
        k, i = unpack(b, i); v, i = unpack(b, i); out[k if not isinstance(k, list) else str(k)] = v
    return out, i

def record(path):
    """The record of a storage file: its container (digest, version), its header, then the record."""
    b = open(path, "rb").read()[20:]
    _, i = unpack(b, 0)
    value, _ = unpack(b, i)
    return value

def field(rec, key, default=None):
    if isinstance(rec, dict): return rec.get(key, default)
    return rec[key] if key < len(rec) and rec[key] is not None else default
