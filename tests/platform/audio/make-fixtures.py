#!/usr/bin/env python3
"""Writes the small sound files the audio tests read (run from this folder)."""
import math
import struct


def wav(path, rate, channels, bits, frames):
    """frames: list of per-channel sample tuples, already in the file's sample format."""
    width = bits // 8
    fmt = "<" + ("B" if bits == 8 else "h") * channels
    data = b"".join(struct.pack(fmt, *f) for f in frames)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1, channels, rate,
                         rate * channels * width, channels * width, bits, b"data", len(data))
    with open(path, "wb") as out:
        out.write(header + data)


# Half a second of a quiet 8-bit tone: the clip the playing tests time.
rate = 8000
wav("content/audio/tone.wav", rate, 1, 8,
    [(128 + int(40 * math.sin(2 * math.pi * 440 * i / rate)),) for i in range(rate // 2)])
# A quarter second of 16-bit stereo silence.
wav("content/audio/stereo16.wav", 8000, 2, 16, [(0, 0)] * 2000)
# An Ogg page signature and nothing a decoder can use.
with open("content/audio/bad.ogg", "wb") as out:
    out.write(b"OggS" + bytes(60))
# A WAV whose data chunk claims more bytes than the file holds.
with open("content/audio/truncated.wav", "wb") as out:
    out.write(struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 1000, b"WAVE", b"fmt ", 16, 1, 1, 8000, 8000, 1, 8,
                          b"data", 1000) + bytes(10))


def ogg(path, rate, channels, frames):
    """Ogg Vorbis through the system's libvorbisenc (Debian's libvorbisenc2), called with ctypes."""
    import ctypes

    ogg_lib = ctypes.CDLL("libogg.so.0")
    vorbis = ctypes.CDLL("libvorbis.so.0")
    enc = ctypes.CDLL("libvorbisenc.so.2")

    class Page(ctypes.Structure):
        _fields_ = [("header", ctypes.POINTER(ctypes.c_ubyte)), ("header_len", ctypes.c_long),
                    ("body", ctypes.POINTER(ctypes.c_ubyte)), ("body_len", ctypes.c_long)]

    class Packet(ctypes.Structure):
        _fields_ = [("packet", ctypes.c_void_p), ("bytes", ctypes.c_long), ("b_o_s", ctypes.c_long),
                    ("e_o_s", ctypes.c_long), ("granulepos", ctypes.c_int64), ("packetno", ctypes.c_int64)]

    # The library's own state structs are only passed by pointer: generous opaque buffers do.
    vi, vc, vd, vb, os_ = (ctypes.create_string_buffer(1 << 16) for _ in range(5))
    vorbis.vorbis_analysis_buffer.restype = ctypes.POINTER(ctypes.POINTER(ctypes.c_float))
    vorbis.vorbis_info_init(vi)
    assert enc.vorbis_encode_init_vbr(vi, ctypes.c_long(channels), ctypes.c_long(rate), ctypes.c_float(0.1)) == 0
    vorbis.vorbis_comment_init(vc)
    vorbis.vorbis_analysis_init(vd, vi)
    vorbis.vorbis_block_init(vd, vb)
    ogg_lib.ogg_stream_init(os_, 7)
    out = bytearray()
    page = Page()

    def write(fn):
        while fn(os_, ctypes.byref(page)):
            out.extend(ctypes.string_at(page.header, page.header_len))
            out.extend(ctypes.string_at(page.body, page.body_len))

    headers = [Packet(), Packet(), Packet()]
    vorbis.vorbis_analysis_headerout(vd, vc, *(ctypes.byref(h) for h in headers))
    for h in headers:
        ogg_lib.ogg_stream_packetin(os_, ctypes.byref(h))
    write(ogg_lib.ogg_stream_flush)

    buffer = vorbis.vorbis_analysis_buffer(vd, len(frames))
    for i, frame in enumerate(frames):
        for c in range(channels):
            buffer[c][i] = frame[c]
    vorbis.vorbis_analysis_wrote(vd, len(frames))
    vorbis.vorbis_analysis_wrote(vd, 0)
    packet = Packet()
    while vorbis.vorbis_analysis_blockout(vd, vb) == 1:
        vorbis.vorbis_analysis(vb, None)
        vorbis.vorbis_bitrate_addblock(vb)
        while vorbis.vorbis_bitrate_flushpacket(vd, ctypes.byref(packet)):
            ogg_lib.ogg_stream_packetin(os_, ctypes.byref(packet))
            write(ogg_lib.ogg_stream_pageout)
    write(ogg_lib.ogg_stream_flush)
    with open(path, "wb") as f:
        f.write(bytes(out))


# A fifth of a second of a stereo tone at 22050 Hz.
ogg("content/audio/tone.ogg", 22050, 2,
    [(0.25 * math.sin(2 * math.pi * 440 * i / 22050), 0.0) for i in range(22050 // 5)])
