#!/usr/bin/env python3
"""The Windows zip as Windows reads it, and the program inside it as Explorer sees it.

The zip is read with Python's zipfile, which decodes a name as UTF-8 only when the entry has
the zip's UTF-8 flag (else as code page 437, as a Windows PC would in its own code page): every
file the program opens must be found under the name the program uses. scoreboard.exe must be
a GUI program (no console) with the icon, the version information and the manifest; no
executable or DLL may carry debug sections.
With SETUP, the setup program too: a 64-bit GUI program with the product's version information.
Usage: package_check.py ZIP VERSION ICON_FILE [SETUP]
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


# --- the zip -----------------------------------------------------------------------------------

def check_zip(archive):
    for info in archive.infolist():
        if not info.filename.isascii():
            check(info.flag_bits & 0x800, f"{info.filename!r} lacks the UTF-8 flag")
    names = set(archive.namelist())
    wanted = ["scoreboard.exe", "qt.conf", "README.txt", "platforms/qwindows.dll",
              "opt/opt.ini", "opt/dm.txt", "pic/01.png", "pic/背景.jpg",
              "yx/加分.wav", "yx/减分.wav", "yx/倒计时.wav", "yx/时间到.wav"]
    # And every file the shipped settings name, as the program reads them (cp936).
    settings = archive.read("scoreboard/opt/opt.ini").decode("cp936")
    for line in settings.splitlines():
        key, _, value = line.partition("=")
        if (key.endswith("_pic") or key.endswith("yinxiao")) and "." in value and ":" not in value:
            wanted.append(value.replace("\\", "/"))
    for name in dict.fromkeys(wanted):
        check("scoreboard/" + name in names, f"the zip has no scoreboard/{name}")
    # The folder's README in Chinese, as every Notepad reads it, with the oldest Windows.
    readme = archive.read("scoreboard/README.txt") if "scoreboard/README.txt" in names else b""
    check(readme.startswith(b"\xef\xbb\xbf"), "README.txt does not start with UTF-8's byte-order mark")
    text = readme.decode("utf-8", "replace")
    for words in ("运行环境", "Windows 10（1809 版或更高版本）", "Windows 7", "无法运行"):
        check(words in text, f"README.txt does not say {words}")


# --- the executable ------------------------------------------------------------------------------

class Image:
    def __init__(self, data):
        self.data = data
        check(data[:2] == b"MZ", "not an MZ executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        check(data[pe:pe + 4] == b"PE\0\0", "no PE header")
        (_, count, _, symbols, symbol_count, optional_size, _) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (112 if self.magic == 0x20B else 96)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        strings = symbols + 18 * symbol_count
        self.sections = []
        for i in range(count):
            header = optional + optional_size + 40 * i
            raw_name = data[header:header + 8].rstrip(b"\0").decode("latin-1")
            if raw_name.startswith("/") and symbols:   # a long name, in the string table
                start = strings + int(raw_name[1:])
                raw_name = data[start:data.index(b"\0", start)].decode("latin-1")
            size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, header + 8)
            self.sections.append((raw_name, rva, max(size, raw_size), raw_offset))

    def at(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    def resources(self):
        """{(type, name): data} of the first language of each resource."""
        if not self.resource_rva:
            return {}
        base = self.at(self.resource_rva)
        found = {}

        def entries(offset):
            _, _, _, _, named, numbered = struct.unpack_from("<IIHHHH", self.data, base + offset)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
                if key & 0x80000000:
                    length = struct.unpack_from("<H", self.data, base + (key & 0x7FFFFFFF))[0]
                    start = base + (key & 0x7FFFFFFF) + 2
                    key = self.data[start:start + 2 * length].decode("utf-16-le")
                yield key, target

        for kind, to_names in entries(0):
            for name, to_languages in entries(to_names & 0x7FFFFFFF):
                _, leaf = next(entries(to_languages & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                found[(kind, name)] = self.data[self.at(rva):self.at(rva) + size]
        return found


RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def version_strings(block):
    """The StringFileInfo values and the fixed version of a VS_VERSIONINFO resource."""
    values = {}

    def walk(offset, end, depth):
        while offset + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", block, offset)
            if length == 0:
                break
            key_end = offset + 6
            while block[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = block[offset + 6:key_end].decode("utf-16-le")
            value = (key_end + 2 + 3) & ~3
            if depth == 3 and kind == 1:
                text = block[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
                values[key] = text
            elif key == "VS_VERSION_INFO":
                fixed = struct.unpack_from("<IIIIII", block, value)
                check(fixed[0] == 0xFEEF04BD, "no fixed version information")
                values["(file version)"] = "%d.%d.%d.%d" % (fixed[2] >> 16, fixed[2] & 0xFFFF,
                                                            fixed[3] >> 16, fixed[3] & 0xFFFF)
                walk((value + value_length + 3) & ~3, offset + length, 1)
            elif key in ("StringFileInfo",) or depth == 2:
                walk(value, offset + length, depth + 1)
            offset = (offset + length + 3) & ~3

    walk(0, len(block), 0)
    return values


def icon_images(ico):
    count = struct.unpack_from("<HHH", ico)[2]
    images = {}
    for i in range(count):
        width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        images[width or 256] = ico[offset:offset + size]
    return images


def check_program(exe, version, ico):
    image = Image(exe)
    check(image.magic == 0x20B, "scoreboard.exe is not a 64-bit program")
    check(image.subsystem == 2, f"scoreboard.exe's subsystem is {image.subsystem}, not 2 (Windows GUI)")
    resources = image.resources()
    groups = [data for (kind, _), data in resources.items() if kind == RT_GROUP_ICON]
    if check(groups, "scoreboard.exe has no icon"):
        group = groups[0]
        count = struct.unpack_from("<HHH", group)[2]
        sizes = {}
        for i in range(count):
            width, _, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
            sizes[width or 256] = resources.get((RT_ICON, icon_id))
        check({16, 20, 24, 32, 40, 48, 64, 256} <= set(sizes), f"the icon's sizes are {sorted(sizes)}")
        for size, data in icon_images(ico).items():
            check(sizes.get(size) == data, f"the {size} px icon is not the one of {sys.argv[3]}")
    info = [data for (kind, _), data in resources.items() if kind == RT_VERSION]
    if check(info, "scoreboard.exe has no version information"):
        values = version_strings(info[0])
        check(values.get("ProductName") == "岚朔记分牌", f"ProductName is {values.get('ProductName')!r}")
        check(values.get("ProductVersion") == version, f"ProductVersion is {values.get('ProductVersion')!r}")
        check(values.get("FileVersion") == version, f"FileVersion is {values.get('FileVersion')!r}")
        four = ".".join((version.split(".") + ["0"] * 4)[:4])
        check(values.get("(file version)") == four, f"the fixed version is {values.get('(file version)')}")
    manifest = resources.get((RT_MANIFEST, 1))
    if check(manifest, "scoreboard.exe has no manifest (resource 1 of type 24)"):
        root = ElementTree.fromstring(manifest)
        def texts(tag):
            return [e.text.strip() for e in root.iter() if e.tag.rsplit("}", 1)[-1] == tag and e.text]
        check(texts("dpiAwareness") == ["PerMonitorV2"], f"dpiAwareness is {texts('dpiAwareness')}")
        check(texts("longPathAware") == ["true"], f"longPathAware is {texts('longPathAware')}")
        supported = [e.get("Id") for e in root.iter() if e.tag.endswith("}supportedOS")]
        check("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in supported,
              f"the manifest names {supported}, not Windows 10 and 11")
        levels = [e.get("level") for e in root.iter() if e.tag.endswith("}requestedExecutionLevel")]
        check(levels == ["asInvoker"], f"the execution level is {levels}")


def main():
    archive_path, version, ico_path = sys.argv[1:4]
    with zipfile.ZipFile(archive_path) as archive:
        check_zip(archive)
        if "scoreboard/scoreboard.exe" in archive.namelist():
            check_program(archive.read("scoreboard/scoreboard.exe"), version, open(ico_path, "rb").read())
        for name in archive.namelist():
            if name.lower().endswith((".exe", ".dll")):
                debug = [s[0] for s in Image(archive.read(name)).sections if s[0].startswith(".debug")]
                check(not debug, f"{name} carries {', '.join(debug)}")
        print(f"{len(archive.namelist())} entries, {sum(i.file_size for i in archive.infolist())} bytes unpacked")
    if len(sys.argv) > 4:
        setup = Image(open(sys.argv[4], "rb").read())
        check(setup.magic == 0x20B and setup.subsystem == 2, "the setup program is not a 64-bit GUI program")
        info = [data for (kind, _), data in setup.resources().items() if kind == RT_VERSION]
        values = version_strings(info[0]) if info else {}
        check(values.get("ProductName") == "岚朔记分牌", f"the setup's ProductName is {values.get('ProductName')!r}")
        check(values.get("ProductVersion") == version, f"the setup's ProductVersion is {values.get('ProductVersion')!r}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
