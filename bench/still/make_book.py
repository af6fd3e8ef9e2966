#!/usr/bin/env python3
"""Writes a generated picture book for bench/still.sh.

    make_book.py FOLDER PAGES [--seconds S] [--moving] [--no-picture] [--wait-forever]

Each page shows its own full-page picture (1400 x 1000, noise, so it is as costly to decode
as a picture can be) and turns to the next after S seconds; the last page stays. --moving
adds a ball that moves in every frame (so every frame is shown), --no-picture leaves the
pictures out (a page that only waits), --wait-forever makes each page wait for a trigger that
never comes.
"""
import json
import os
import random
import struct
import sys
import zlib

WIDTH, HEIGHT = 1400, 1000


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def noise_picture(seed):
    rng = random.Random(seed)
    base = rng.randrange(256)
    rows = []
    for y in range(HEIGHT):
        row = bytearray(os.urandom(WIDTH * 4))
        row[3::4] = b"\xff" * WIDTH  # opaque
        row[0::4] = bytes([(base + y) & 255]) * WIDTH
        rows.append(bytes(row))
    return png(WIDTH, HEIGHT, rows)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(text, bytes) else "w"
    with open(path, mode) as out:
        out.write(text)


def main():
    args = sys.argv[1:]
    folder, pages = args[0], int(args[1])
    seconds = float(args[args.index("--seconds") + 1]) if "--seconds" in args else 1.0
    moving, picture, forever = "--moving" in args, "--no-picture" not in args, "--wait-forever" in args
    names = [f"{n:02d}_Page" for n in range(1, pages + 1)]
    write(f"{folder}/story.json", json.dumps(
        {"title": "Generated book", "resolution": [WIDTH, HEIGHT], "scenes": names,
         "settings": {"publisherHost": "www.example.com"}}))
    if moving:
        ball = [bytes([255, 255, 255, 255]) * 40 for _ in range(40)]
        write(f"{folder}/Sprites/ball.png", png(40, 40, ball))
        write(f"{folder}/Animations/ball.anim.json", json.dumps(
            {"length": 2, "loop": True, "positionTracks": [{"keys": [
                {"time": 0, "value": [-5, 0, 0]}, {"time": 1, "value": [5, 0, 0]},
                {"time": 2, "value": [-5, 0, 0]}]}]}))
        write(f"{folder}/Animations/ball.controller.json", json.dumps(
            {"defaultState": "roll", "states": [{"name": "roll", "clip": "Animations/ball.anim.json"}]}))
    for index, name in enumerate(names):
        guid = f"page{index + 1}"
        wait = ({"class": "WaitForString", "eventGuid": "wait", "stringToWaitFor": "never"} if forever
                else {"class": "WaitForSeconds", "eventGuid": "wait", "secondsToWait": seconds})
        write(f"{folder}/Resources/Lorekit/{guid}_Resource.json", json.dumps({"scriptEvents": [wait]}))
        controller = {"class": "LorekitController", "identifier": guid,
                      "allSequences": [{"sequence": "sequence", "behavior": "DontDestroy"}]}
        if index + 1 < len(names):
            controller["nextSceneName"] = names[index + 1]
        objects = [{"name": "Controller", "components": [controller]},
                   {"name": "Sequence", "components": [
                       {"class": "LorekitSequence", "$id": "sequence", "assetGUID": guid}]}]
        if picture:
            write(f"{folder}/Sprites/{guid}.png", noise_picture(index))
            objects.append({"name": "Picture", "components": [
                {"class": "SpriteRenderer", "sprite": f"Sprites/{guid}.png"}]})
        if moving:
            objects.append({"name": "Ball", "components": [
                {"class": "SpriteRenderer", "sprite": "Sprites/ball.png", "sortingOrder": 1},
                {"class": "Animator", "controller": "Animations/ball.controller.json"}]})
        write(f"{folder}/scenes/{name}.json", json.dumps({"objects": objects}))


main()
