"""What the suites' form-file writers share: PNG pictures made from a pixel
function and an image list that stores them as hex blocks."""
import struct
import zlib


def png(width, height, pixel):
    """A 32-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def hex_block(data, indent):
    text = data.hex().upper()
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    return "{\n" + "\n".join(" " * indent + line for line in lines) + "}"


def image_list(name, images):
    """The lines of a TBitmaps32List child holding the pictures in order."""
    items = ["      item\n        Bitmap32.Bitmap = " + hex_block(data, 10) + "\n      end"
             for data in images]
    return ["  object %s: TBitmaps32List" % name, "    Images = <", "\n".join(items) + ">",
            "  end"]
