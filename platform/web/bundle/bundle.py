#!/usr/bin/env python3
"""Makes the deployable site from the linker's output: content-hashed file names, so any cache
may keep them for good; gzip and brotli copies beside each, for servers that send them as they
are; the page, its look and its loader (with the bundle's file list), none of it inline; the service worker
with its cache list; the web app manifest and its icons; and the serving notes.

    bundle.py --built DIR --assets DIR --sources DIR --out DIR

--built holds puppyday.js and puppyday.wasm as the linker wrote them; --assets is the asset
pack, which the bundler splits into packages (packages.py) so the game starts on the first one
and takes the others as they stream in; --sources is platform/web. The site is made beside --out and then put in its place, so a server never
sees half of it. Brotli copies need the brotli program (Debian's package of that name); without
it the site has gzip copies only, and says so.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

import packages as asset_packages

# The game's script and module: what the page calls each one, and the name stem it is served
# under. Its assets follow as packages ("data" is the first, the one the game starts with).
GAME_FILES = [("js", "puppyday.js"), ("wasm", "puppyday.wasm")]
# Files kept under their own names (the page, the worker and the manifest must be found at
# fixed addresses; the icons are named by the manifest, which is revalidated).
FIXED_FILES = ["manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
               "screenshot-title.png", "screenshot-room.png"]
# Files of the page, named after their content like the game's (the page is revalidated, they
# are kept for good): its look, and its loader with the bundle's file list put before it. They are
# files, not inline, so the site runs under a policy that allows no inline script or style.
PAGE_FILES = [("style", "page.css"), ("loader", "loader.js")]
# Asked for on every visit, so worth a compressed copy however small.
ALWAYS_COMPRESSED = {"sw.js", "manifest.webmanifest"}
# Small files are not worth a compressed copy.
MIN_COMPRESS_BYTES = 1024
HASH_CHARS = 12


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()[:HASH_CHARS]


def read(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def write(path: str, data: bytes) -> None:
    with open(path, "wb") as f:
        f.write(data)


def compressed_copies(path: str, data: bytes, brotli) -> dict:
    """Writes path.gz (and path.br) when they are smaller; returns their sizes by encoding."""
    sizes = {}
    if len(data) < MIN_COMPRESS_BYTES and os.path.basename(path) not in ALWAYS_COMPRESSED:
        return sizes
    # mtime 0 and no file name: the same input gives the same bytes, build after build.
    gz = gzip.compress(data, compresslevel=9, mtime=0)
    if len(gz) < len(data):
        write(path + ".gz", gz)
        sizes["gzip"] = len(gz)
    if brotli:
        br = subprocess.run([brotli, "-c", "-q", "11", "-w", "24", "-"], input=data,
                            stdout=subprocess.PIPE, check=True).stdout
        if len(br) < len(data):
            write(path + ".br", br)
            sizes["br"] = len(br)
    return sizes


def fill(template: str, values: dict) -> str:
    for key, value in values.items():
        marker = "{{" + key + "}}"
        if marker not in template:
            sys.exit(f"bundle: the template has no {marker}")
        template = template.replace(marker, value)
    return template


def script_json(value) -> str:
    # Safe inside a <script> element: no "</script>" or "<!--" can be spelled by the names.
    return json.dumps(value, sort_keys=True).replace("<", "\\u003c")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--built", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    here = os.path.join(args.sources, "bundle")
    out = os.path.abspath(args.out)
    work = out + ".new"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    brotli = shutil.which("brotli")
    if not brotli:
        print("bundle: no brotli program (apt-get install brotli): the site gets gzip copies only")

    files = {}
    stamp = hashlib.sha256()
    for role, name in GAME_FILES:
        data = read(os.path.join(args.built, name))
        stem, ext = os.path.splitext(name)
        served = f"{stem}.{digest(data)}{ext}"
        write(os.path.join(work, served), data)
        files[role] = {"name": served, "size": len(data),
                       "encoded": compressed_copies(os.path.join(work, served), data, brotli)}
        stamp.update(served.encode())
    packages = []
    for stage in asset_packages.split(args.assets):
        data = b"".join(read(os.path.join(args.assets, name)) for name in stage.files)
        served = f"puppyday.{stage.name}.{digest(data)}.data"
        write(os.path.join(work, served), data)
        packages.append({"name": served, "size": len(data), "stage": stage.name,
                         "encoded": compressed_copies(os.path.join(work, served), data, brotli),
                         "files": [[name, os.path.getsize(os.path.join(args.assets, name))] for name in stage.files]})
        stamp.update(served.encode())
    files["data"] = {k: packages[0][k] for k in ("name", "size", "encoded")}
    fixed_sizes = {}
    for name in FIXED_FILES:
        data = read(os.path.join(here, name))
        write(os.path.join(work, name), data)
        fixed_sizes[name] = compressed_copies(os.path.join(work, name), data, brotli)
        stamp.update(name.encode() + digest(data).encode())

    icon = read(os.path.join(here, "icon.svg")).decode()
    pictures = read(os.path.join(here, "pictures.html")).decode()
    page_template = read(os.path.join(args.sources, "index.html")).decode()
    worker_template = read(os.path.join(here, "sw.js")).decode()
    stamp.update(page_template.encode() + pictures.encode() + worker_template.encode())
    game_files = {role: {"name": f["name"], "size": f["size"]} for role, f in files.items()}
    # What the loader needs of each package: where it is and which files it holds, in order.
    package_list = [{k: p[k] for k in ("name", "size", "stage", "files")} for p in packages]

    page_files = {}
    for role, name in PAGE_FILES:
        data = read(os.path.join(here if role == "loader" else args.sources, name))
        if role == "loader":
            data = b"window.puppydayBundle = " + script_json({"files": game_files, "packages": package_list,
                                                                  "version": "{{VERSION}}"}).encode() + \
                   b";\n" + data
        stamp.update(data)
        page_files[role] = data
    version = stamp.hexdigest()[:HASH_CHARS]
    for role, name in PAGE_FILES:
        data = page_files[role].replace(b"{{VERSION}}", version.encode())
        stem, ext = os.path.splitext(name)
        served = f"{stem}.{digest(data)}{ext}"
        write(os.path.join(work, served), data)
        files[role] = {"name": served, "size": len(data),
                       "encoded": compressed_copies(os.path.join(work, served), data, brotli)}

    bundle = {"version": version, "files": game_files}
    page = fill(page_template, {"PUPPYDAY_STYLE": files["style"]["name"], "PUPPYDAY_LOADER": files["loader"]["name"],
                                "PUPPYDAY_ICON": icon.strip(), "PUPPYDAY_PICTURES": pictures.strip()}).encode()
    write(os.path.join(work, "index.html"), page)
    page_sizes = compressed_copies(os.path.join(work, "index.html"), page, brotli)

    # The worker keeps what a visit needs to start with the network off (the screenshots are
    # for the browser's offer to install, never drawn by the page).
    cached = ["index.html"] + [n for n in FIXED_FILES if not n.startswith("screenshot-")] + \
             [f["name"] for f in files.values()] + [p["name"] for p in packages[1:]]
    worker = fill(worker_template, {"PUPPYDAY_VERSION": json.dumps(version),
                                    "PUPPYDAY_CACHED": json.dumps(cached)}).encode()
    write(os.path.join(work, "sw.js"), worker)
    worker_sizes = compressed_copies(os.path.join(work, "sw.js"), worker, brotli)
    shutil.copyfile(os.path.join(here, "SERVING.md"), os.path.join(work, "README.md"))

    # What was made, for people and for the browser test (not needed to serve the site).
    report = dict(bundle)
    report["files"] = {role: f for role, f in files.items()}
    report["packages"] = [{k: p[k] for k in ("name", "size", "stage", "encoded")} | {"files": [n for n, _ in p["files"]]}
                          for p in packages]
    report["files"]["page"] = {"name": "index.html", "size": len(page), "encoded": page_sizes}
    report["files"]["worker"] = {"name": "sw.js", "size": len(worker), "encoded": worker_sizes}
    report["files"]["manifest"] = {"name": "manifest.webmanifest", "size": len(read(os.path.join(here, "manifest.webmanifest"))),
                                   "encoded": fixed_sizes["manifest.webmanifest"]}
    write(os.path.join(work, "bundle.json"), (json.dumps(report, indent=1, sort_keys=True) + "\n").encode())

    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(work, out)
    shutil.rmtree(old, ignore_errors=True)
    line = ", ".join(f"{f['name']} {f['size']} bytes" +
                     "".join(f" ({enc} {n})" for enc, n in sorted(f["encoded"].items()))
                     for f in report["files"].values())
    print(f"bundle {version}: {line}")
    print("bundle packages: " + ", ".join(f"{p['stage']} {len(p['files'])} files {p['size']} bytes" +
                                          "".join(f" ({enc} {n})" for enc, n in sorted(p["encoded"].items()))
                                          for p in packages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
