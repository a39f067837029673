#!/usr/bin/python3
"""Composes preview pictures of the three skins from their skin.xml files.

usage: preview.py <skinfiles folder> <output folder> [scale]

Each preview paints the frame image, cut to the pixels the window system keeps
(alpha >= 128), on a checkered desktop, and the buttons of one panel state on
top, the way the running program shows them; the video window is composed from
its nine pieces at two sizes, with a stand-in picture. It also reports any pixel
of the default transparency colour (255, 0, 255) that would be visible.
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageDraw, ImageFont

KEY = (255, 0, 255)
# The program draws the title in the skin's title font (DejaVu Sans Bold 9 pt,
# 12 pixels at 96 dots per inch) in the window's text colour.
TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
TITLE_PIXELS = 12
TITLE_COLOUR = (0, 0, 0, 255)


def load(folder, name):
    return Image.open(os.path.join(folder, name)).convert("RGBA")


def cut(image):
    """What the skin loader keeps: alpha below 128 is transparent."""
    alpha = image.getchannel("A").point(lambda value: 255 if value >= 128 else 0)
    result = image.copy()
    result.putalpha(alpha)
    return result


def desktop(size):
    width, height = size
    image = Image.new("RGBA", size, (60, 70, 84, 255))
    tile = Image.new("RGBA", (8, 8), (90, 100, 116, 255))
    for y in range(0, height, 8):
        for x in range(0, width, 8):
            if (x // 8 + y // 8) % 2:
                image.paste(tile, (x, y))
    return image


class Skin:
    def __init__(self, folder):
        self.folder = folder
        self.root = ElementTree.parse(os.path.join(folder, "skin.xml")).getroot()
        self.frame = self.root.find("SimpleFrame")
        self.buttons = {child.tag: child for child in self.root.find("Buttons")}

    def frame_image(self):
        face = cut(load(self.folder, self.frame.get("skin")))
        x, y, _, height = (int(v) for v in self.frame.find("titlebar").get("measure").split(","))
        font = ImageFont.truetype(TITLE_FONT, TITLE_PIXELS)
        ascent, descent = font.getmetrics()
        # Left-aligned, one pixel in, bottom one pixel above the bar's lower edge.
        top = y + height - (ascent + descent) - 1
        ImageDraw.Draw(face).text((x + 1, top), self.root.get("name"), font=font, fill=TITLE_COLOUR)
        return face

    def compose(self, shown, looks=None, hover=None):
        """shown: element names drawn; looks: element -> look, default normal."""
        looks = looks or {}
        face = self.frame_image()
        for box in ("closebox", "minimizebox"):
            element = self.frame.find(box)
            if element is not None:
                x, y = (int(v) for v in element.get("measure").split(",")[:2])
                look = "over" if hover == box else "normal"
                face.alpha_composite(cut(load(self.folder, element.get(look))), (x, y))
        for name in shown:
            element = self.buttons[name]
            x, y = (int(v) for v in element.get("pos").split(","))
            look = looks.get(name, "normal")
            face.alpha_composite(cut(load(self.folder, element.get(look))), (x, y))
        return face


PANEL_ROWS = ["add", "selectMode", "pairingMode", "cam1", "cam2", "cam3", "cam4",
              "record", "play", "stop", "mute", "zoomOut", "zoomIn", "temp"]

# name -> (state element suffix per logical button, looks)
PANEL_STATES = {
    "offline": ({"selectMode": "_active"}, {}),
    "online": ({"selectMode": "_active", "cam1": "_online", "cam2": "_online", "cam4": "_online"}, {}),
    "selected": ({"selectMode": "_active", "cam1": "_online", "cam2": "_active", "cam4": "_online"},
                 {"button_cam1_online": "over"}),
    "pairing": ({"pairingMode": "_active", "cam1": "_online", "cam3": "_online"},
                {"button_cam1_online": "disabled", "button_cam2": "disabled", "button_cam4": "disabled"}),
    "recording": ({"selectMode": "_active", "cam1": "_active", "record": "_dummy1", "mute": "_dummy1"}, {}),
    "playing": ({"selectMode": "_active", "cam1": "_active", "play": "_dummy1"}, {}),
    "waiting": ({"selectMode": "_active", "cam1": "_active", "play": "_dummy2"},
                {"button_stop": "pressed"}),
    "connecting": ({}, {"button_" + row: "disabled" for row in
                        ["add", "selectMode", "pairingMode", "cam1", "cam2", "cam3", "cam4",
                         "record", "play", "stop", "mute"]}),
}

DISABLED_WHILE_ATTACHED = ["button_record", "button_play", "button_stop"]


def panel_state(skin, name):
    suffixes, extra = PANEL_STATES[name]
    shown = ["button_" + row + suffixes.get(row, "") for row in PANEL_ROWS]
    looks = {element: "disabled" for element in DISABLED_WHILE_ATTACHED}
    looks.update(extra)
    return skin.compose(shown, looks)


class NinePieceSkin:
    """A skin whose window is a nine-piece "Frame", composed to any size."""

    def __init__(self, folder):
        self.folder = folder
        self.root = ElementTree.parse(os.path.join(folder, "skin.xml")).getroot()
        self.frame = self.root.find("Frame")
        self.pieces = {child.tag: cut(load(folder, child.get("skin")))
                       for child in self.frame if child.get("skin")}

    def compose(self, size, title, picture_aspect):
        """The window at size as the frame composes it: corners at their own
        size, edges stretched along their side, the body filling the inside
        of the edges; then the close box, the title and a picture of the given
        aspect scaled into the body with black bars, as the video sink shows it."""
        p = self.pieces
        width, height = size
        face = Image.new("RGBA", size, (0, 0, 0, 0))

        def put(name, x, y, w=None, h=None):
            image = p[name]
            w = image.size[0] if w is None else w
            h = image.size[1] if h is None else h
            face.alpha_composite(image.resize((max(1, w), max(1, h)), Image.NEAREST), (x, y))

        inside = (p["left"].size[0], p["top"].size[1],
                  width - p["left"].size[0] - p["right"].size[0],
                  height - p["top"].size[1] - p["bottom"].size[1])
        put("body", *inside)
        middle_top = width - p["top_left"].size[0] - p["top_right"].size[0]
        put("top_left", 0, 0)
        put("top", p["top_left"].size[0], 0, middle_top)
        put("top_right", p["top_left"].size[0] + middle_top, 0)
        middle_bottom = width - p["bottom_left"].size[0] - p["bottom_right"].size[0]
        put("bottom_left", 0, height - p["bottom_left"].size[1])
        put("bottom", p["bottom_left"].size[0], height - p["bottom"].size[1], middle_bottom)
        put("bottom_right", p["bottom_left"].size[0] + middle_bottom, height - p["bottom_right"].size[1])
        put("left", 0, p["top_left"].size[1], None, height - p["top_left"].size[1] - p["bottom_left"].size[1])
        put("right", width - p["right"].size[0], p["top_right"].size[1], None,
            height - p["top_right"].size[1] - p["bottom_right"].size[1])

        close = self.frame.find("closebox")
        home_x, y = (int(v) for v in close.get("measure").split(",")[:2])
        # Anchored to the top edge: it keeps its distance from the edge's end.
        x = home_x + middle_top - p["top"].size[0]
        face.alpha_composite(cut(load(self.folder, close.get("normal"))), (x, y))

        font = ImageFont.truetype(TITLE_FONT, TITLE_PIXELS)
        ascent, descent = font.getmetrics()
        bar_height = int(self.frame.find("titlebar").get("height"))
        ImageDraw.Draw(face).text((p["top_left"].size[0] + 1, (bar_height - ascent - descent) // 2),
                                  title, font=font, fill=TITLE_COLOUR)

        x0, y0, w, h = inside
        shown = (w, round(w / picture_aspect)) if w / h < picture_aspect else (round(h * picture_aspect), h)
        picture = Image.new("RGBA", shown, (96, 128, 112, 255))
        ImageDraw.Draw(picture).rectangle((0, shown[1] * 2 // 3, shown[0], shown[1]), fill=(70, 92, 64, 255))
        face.alpha_composite(picture, (x0 + (w - shown[0]) // 2, y0 + (h - shown[1]) // 2))
        return face


def magenta_pixels(image):
    pixels = image.load()
    width, height = image.size
    return sum(1 for y in range(height) for x in range(width)
               if pixels[x, y][3] and pixels[x, y][:3] == KEY)


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    root, out = sys.argv[1], sys.argv[2]
    scale = int(sys.argv[3]) if len(sys.argv) == 4 else 1
    os.makedirs(out, exist_ok=True)

    panel = Skin(os.path.join(root, "MiniVantorSkin"))
    rows = [panel_state(panel, name) for name in PANEL_STATES]
    width = rows[0].size[0] + 40
    sheet = desktop((width, sum(r.size[1] + 20 for r in rows) + 20))
    y = 20
    for image in rows:
        sheet.alpha_composite(image, (20, y))
        y += image.size[1] + 20

    contacts = Skin(os.path.join(root, "MiniVantorUserContactSkin"))
    popup = contacts.compose(["button_ok", "button_cancel"], hover="closebox")
    popup_sheet = desktop((popup.size[0] + 40, popup.size[1] + 40))
    popup_sheet.alpha_composite(popup, (20, 20))

    video = NinePieceSkin(os.path.join(root, "MiniVantorVideoSkin"))
    title = "VantorVideo \u2014 Garden gateway \u2014 Camera 2"
    windows = [video.compose((500, 402), title, 4 / 3), video.compose((760, 290), title, 4 / 3)]
    video_sheet = desktop((max(w.size[0] for w in windows) + 40, sum(w.size[1] + 20 for w in windows) + 20))
    y = 20
    for image in windows:
        video_sheet.alpha_composite(image, (20, y))
        y += image.size[1] + 20

    found = 0
    for name, image in (("panel", sheet), ("contacts", popup_sheet), ("video", video_sheet)):
        found += magenta_pixels(image)
        if scale > 1:
            image = image.resize((image.size[0] * scale, image.size[1] * scale), Image.NEAREST)
        image.save(os.path.join(out, "preview_%s.png" % name))
    print("visible transparency-colour pixels: %d" % found)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
