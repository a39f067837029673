#!/usr/bin/python3
"""Draws every image of the three VantorVideo skins and writes their skin.xml files.

Run through regenerate.sh. Everything is drawn from the shapes below: the control
panel bar (MiniVantorSkin), the gateway contact window (MiniVantorUserContactSkin),
the live video window (MiniVantorVideoSkin) and the PNG masters of the two tray
icons. The output depends only on this file, Pillow and the DejaVu fonts, so
running it twice gives the same bytes.

Drawing rules shared by all skins:
- one palette (PALETTE), one corner radius for frames (FRAME_RADIUS) and one for
  buttons (BUTTON_RADIUS), one icon stroke (STROKE) and one type family (DejaVu Sans);
- shapes are drawn SUPERSAMPLE times larger and reduced, so they are antialiased
  inside the window; the outer silhouette of a frame is hard-edged (alpha 0 or 255)
  because the window is cut to its opaque pixels at an alpha of 128;
- buttons and box buttons are opaque: the frame face under them is baked into
  their images, so they look right whether or not the platform clips child windows
  and when the pressed image is drawn without its mask;
- text is drawn at the final size so the font's hinting keeps it crisp.
"""

import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

SUPERSAMPLE = 4
FRAME_RADIUS = 10
BUTTON_RADIUS = 6
STROKE = 2.0

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT_REGULAR = os.path.join(FONT_DIR, "DejaVuSans.ttf")
FONT_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")

PALETTE = {
    "frame_top": (236, 240, 245),
    "frame_bottom": (222, 228, 236),
    "frame_edge": (120, 132, 148),
    "frame_light": (255, 255, 255),
    "title_top": (214, 223, 234),
    "title_bottom": (198, 210, 224),
    "title_rule": (170, 182, 198),
    "well": (210, 217, 226),
    "well_edge": (184, 194, 207),
    "ink": (48, 60, 76),
    "ink_soft": (120, 131, 146),
    "ink_hint": (92, 104, 120),
    "ink_faint": (186, 193, 203),
    "accent": (42, 114, 220),
    "accent_light": (76, 147, 240),
    "accent_dark": (29, 91, 184),
    "online": (38, 176, 90),
    "offline": (150, 160, 172),
    "record": (224, 62, 56),
    "record_dark": (176, 40, 36),
    "play": (35, 161, 83),
    "play_dark": (27, 132, 67),
    "wait": (240, 164, 28),
    "wait_dark": (194, 126, 11),
    "white": (255, 255, 255),
}


# ---------------------------------------------------------------------------
# Drawing primitives


def font(size, bold=False):
    return ImageFont.truetype(FONT_BOLD if bold else FONT_REGULAR, size)


def coverage(size, draw_shape):
    """An antialiased coverage mask (mode L) of a shape drawn in 1x coordinates.

    draw_shape(pen) draws with white on a supersampled canvas; pen scales.
    """
    width, height = size
    big = Image.new("L", (width * SUPERSAMPLE, height * SUPERSAMPLE), 0)
    draw_shape(Pen(ImageDraw.Draw(big), SUPERSAMPLE))
    return big.resize((width, height), Image.BOX)


def rotated_coverage(size, draw_shape, angle, centre):
    """Like coverage, with the shape turned counter-clockwise by angle degrees
    about centre before it is reduced."""
    width, height = size
    big = Image.new("L", (width * SUPERSAMPLE, height * SUPERSAMPLE), 0)
    draw_shape(Pen(ImageDraw.Draw(big), SUPERSAMPLE))
    big = big.rotate(angle, resample=Image.BICUBIC,
                     center=(centre[0] * SUPERSAMPLE, centre[1] * SUPERSAMPLE))
    return big.resize((width, height), Image.BOX)


def hard(mask):
    """The mask as the window system will see it: opaque from 128 on."""
    return mask.point(lambda value: 255 if value >= 128 else 0)


class Pen:
    """Draws shapes given in 1x pixel coordinates on a supersampled canvas.

    A coordinate names a pixel edge, so a 1x rectangle (0, 0, 34, 34) covers
    exactly 34 x 34 pixels.
    """

    def __init__(self, draw, scale):
        self.draw = draw
        self.scale = scale

    def _s(self, value):
        return round(value * self.scale)

    def _box(self, box):
        x0, y0, x1, y1 = box
        return [self._s(x0), self._s(y0), self._s(x1) - 1, self._s(y1) - 1]

    def rounded(self, box, radius):
        self.draw.rounded_rectangle(self._box(box), self._s(radius), fill=255)

    def rect(self, box):
        self.draw.rectangle(self._box(box), fill=255)

    def ellipse(self, box):
        self.draw.ellipse(self._box(box), fill=255)

    def ring(self, centre, radius, width=STROKE):
        cx, cy = centre
        self.ellipse((cx - radius, cy - radius, cx + radius, cy + radius))
        inner = radius - width
        self.draw.ellipse(self._box((cx - inner, cy - inner, cx + inner, cy + inner)), fill=0)

    def disc(self, centre, radius):
        cx, cy = centre
        self.ellipse((cx - radius, cy - radius, cx + radius, cy + radius))

    def polygon(self, points):
        self.draw.polygon([(self._s(x), self._s(y)) for x, y in points], fill=255)

    def line(self, points, width=STROKE):
        scaled = [(self._s(x), self._s(y)) for x, y in points]
        self.draw.line(scaled, fill=255, width=self._s(width), joint="curve")
        # Round caps, so strokes end as softly as they join.
        radius = width / 2
        for x, y in (points[0], points[-1]):
            self.disc((x, y), radius)

    def arc(self, box, start, end, width=STROKE):
        self.draw.arc(self._box(box), start, end, fill=255, width=self._s(width))

    def erase_rounded(self, box, radius):
        self.draw.rounded_rectangle(self._box(box), self._s(radius), fill=0)

    def erase_disc(self, centre, radius):
        cx, cy = centre
        self.draw.ellipse(self._box((cx - radius, cy - radius, cx + radius, cy + radius)), fill=0)


def gradient(size, top, bottom):
    width, height = size
    image = Image.new("RGB", size)
    pixels = image.load()
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(width):
            pixels[x, y] = colour
    return image


def paint(image, colour, mask, offset=(0, 0)):
    """Paints a solid colour through a coverage mask."""
    layer = Image.new("RGB", mask.size, colour)
    image.paste(layer, offset, mask)


def paint_shape(image, colour, draw_shape):
    paint(image, colour, coverage(image.size, draw_shape))


def text_mask(size, text, pixel_size, bold, centre):
    """Coverage of text drawn at its final size, centred on a point."""
    mask = Image.new("L", size, 0)
    draw = ImageDraw.Draw(mask)
    face = font(pixel_size, bold)
    left, top, right, bottom = draw.textbbox((0, 0), text, font=face)
    x = round(centre[0] - (right - left) / 2 - left)
    y = round(centre[1] - (bottom - top) / 2 - top)
    draw.text((x, y), text, fill=255, font=face)
    return mask


# ---------------------------------------------------------------------------
# Frames


def frame_face(size, title_height):
    """The face of a skinned frame (RGB) and its hard-edged rounded silhouette (L)."""
    width, height = size
    outline = hard(coverage(size, lambda p: p.rounded((0, 0, width, height), FRAME_RADIUS)))

    face = gradient(size, PALETTE["frame_top"], PALETTE["frame_bottom"])
    title = gradient((width, title_height), PALETTE["title_top"], PALETTE["title_bottom"])
    face.paste(title, (0, 0))
    paint_shape(face, PALETTE["title_rule"], lambda p: p.rect((0, title_height - 1, width, title_height)))

    # Edge: whatever of the silhouette lies outside the 1-pixel inset shape,
    # then a white highlight just inside it.
    inner = coverage(size, lambda p: p.rounded((1, 1, width - 1, height - 1), FRAME_RADIUS - 1))
    lit = coverage(size, lambda p: p.rounded((2, 2, width - 2, height - 2), FRAME_RADIUS - 2))
    highlight = Image.new("RGB", size, PALETTE["frame_light"])
    face.paste(highlight, (0, 0), subtract(inner, lit, 0.55))
    face.paste(Image.new("RGB", size, PALETTE["frame_edge"]), (0, 0), subtract(outline, inner))
    return face, outline


def subtract(mask, hole, strength=1.0):
    """mask minus hole, scaled by strength."""
    difference = ImageChops.subtract(mask, hole)
    return difference.point(lambda value: round(value * strength))


def draw_well(face, box):
    """A recessed tray that groups buttons."""
    x0, y0, x1, y1 = box
    paint_shape(face, PALETTE["well_edge"], lambda p: p.rounded(box, BUTTON_RADIUS + 2))
    paint_shape(face, PALETTE["well"],
                lambda p: p.rounded((x0 + 1, y0 + 1, x1 - 1, y1 - 1), BUTTON_RADIUS + 1))
    paint_shape(face, PALETTE["frame_light"],
                lambda p: p.rect((x0 + BUTTON_RADIUS, y1 - 1, x1 - BUTTON_RADIUS, y1)))


def draw_logo(face, centre, radius):
    """The VantorVideo mark: a lens ring with a pupil, in the accent colour."""
    paint_shape(face, PALETTE["accent"], lambda p: p.ring(centre, radius, 2))
    paint_shape(face, PALETTE["accent_dark"], lambda p: p.disc(centre, radius * 0.42))
    cx, cy = centre
    paint_shape(face, PALETTE["white"],
                lambda p: p.disc((cx - radius * 0.16, cy - radius * 0.16), radius * 0.14))


# ---------------------------------------------------------------------------
# Button faces

# Face styles: fill gradient (top, bottom), border, icon colour.
FACE_STYLES = {
    "plain": {
        "normal": ((255, 255, 255), (236, 240, 245), (168, 179, 193), PALETTE["ink"]),
        "over": ((255, 255, 255), (242, 247, 253), PALETTE["accent_light"], PALETTE["accent_dark"]),
        "pressed": ((214, 222, 232), (228, 234, 241), (134, 147, 164), PALETTE["ink"]),
        "disabled": ((243, 245, 247), (239, 242, 245), (208, 214, 222), PALETTE["ink_faint"]),
    },
    "accent": {
        "normal": (PALETTE["accent_light"], PALETTE["accent"], PALETTE["accent_dark"], PALETTE["white"]),
        "over": ((104, 166, 246), (58, 130, 230), PALETTE["accent_dark"], PALETTE["white"]),
        "pressed": ((34, 98, 196), (30, 90, 182), (22, 72, 150), PALETTE["white"]),
        "disabled": ((178, 201, 232), (166, 191, 226), (146, 172, 210), (233, 240, 249)),
    },
    "record": {
        "normal": ((240, 88, 82), PALETTE["record"], PALETTE["record_dark"], PALETTE["white"]),
        "over": ((246, 112, 106), (232, 80, 74), PALETTE["record_dark"], PALETTE["white"]),
        "pressed": ((196, 48, 43), (186, 44, 40), (150, 32, 28), PALETTE["white"]),
        "disabled": ((236, 184, 182), (230, 172, 170), (214, 150, 148), (250, 236, 236)),
    },
    "play": {
        "normal": ((64, 192, 110), PALETTE["play"], PALETTE["play_dark"], PALETTE["white"]),
        "over": ((86, 206, 130), (48, 176, 98), PALETTE["play_dark"], PALETTE["white"]),
        "pressed": ((30, 140, 72), (27, 130, 66), (20, 104, 52), PALETTE["white"]),
        "disabled": ((178, 222, 194), (168, 214, 186), (146, 196, 164), (236, 248, 240)),
    },
    "wait": {
        "normal": ((248, 190, 72), PALETTE["wait"], PALETTE["wait_dark"], PALETTE["white"]),
        "over": ((250, 202, 100), (244, 176, 52), PALETTE["wait_dark"], PALETTE["white"]),
        "pressed": ((212, 142, 20), (204, 134, 16), (168, 108, 8), PALETTE["white"]),
        "disabled": ((240, 218, 176), (236, 210, 164), (220, 192, 140), (250, 244, 232)),
    },
}

LOOKS = ("normal", "over", "pressed", "disabled")


def button_face(background, style, look):
    """A rounded button face over a crop of the frame face."""
    top, bottom, border, _ = FACE_STYLES[style][look]
    face = background.copy()
    size = face.size
    width, height = size
    fill = gradient(size, top, bottom)
    paint(face, border, coverage(size, lambda p: p.rounded((0, 0, width, height), BUTTON_RADIUS)))
    face.paste(fill, (0, 0),
               coverage(size, lambda p: p.rounded((1, 1, width - 1, height - 1), BUTTON_RADIUS - 1)))
    if look in ("normal", "over"):
        # A one-pixel sheen under the top edge gives the raised look; pressed
        # and disabled faces stay flat.
        sheen = (255, 255, 255) if style == "plain" else tuple(min(255, c + 40) for c in top)
        paint_shape(face, sheen, lambda p: p.rect((BUTTON_RADIUS, 1, width - BUTTON_RADIUS, 2)))
    return face


def icon_colour(style, look):
    return FACE_STYLES[style][look][3]


# ---------------------------------------------------------------------------
# Icons. Each draws into a button-sized image at 1x coordinates, centred on
# (cx, cy); `ink` is the icon colour of the face.


class IconContext:
    def __init__(self, image, ink, style, look):
        self.image = image
        self.ink = ink
        self.style = style
        self.look = look
        width, height = image.size
        # A pressed button shows its icon one pixel lower.
        shift = 1 if look == "pressed" else 0
        self.cx = width / 2
        self.cy = height / 2 + shift
        top, bottom = FACE_STYLES[style][look][:2]
        # The face colour behind the icon, for shapes knocked out of it.
        self.paper = tuple(round((a + b) / 2) for a, b in zip(top, bottom))

    def shape(self, draw_shape, colour=None):
        paint_shape(self.image, colour or self.ink, draw_shape)

    def turned(self, draw_shape, angle, colour=None):
        mask = rotated_coverage(self.image.size, draw_shape, angle, (self.cx, self.cy))
        paint(self.image, colour or self.ink, mask)

    def text(self, text, centre, pixel_size, bold=True, colour=None):
        paint(self.image, colour or self.ink, text_mask(self.image.size, text, pixel_size, bold, centre))

    @property
    def disabled(self):
        return self.look == "disabled"


def icon_add(c):
    cx, cy = c.cx, c.cy
    # A person with a plus: adds a gateway account.
    c.shape(lambda p: p.ring((cx - 3, cy - 4), 4))
    c.shape(lambda p: p.arc((cx - 11, cy + 2, cx + 5, cy + 16), 180, 360))
    c.shape(lambda p: p.rect((cx - 11, cy + 8, cx + 5, cy + 9.5)))
    c.shape(lambda p: p.line([(cx + 8, cy - 6), (cx + 8, cy + 2)]))
    c.shape(lambda p: p.line([(cx + 4, cy - 2), (cx + 12, cy - 2)]))


def icon_select_mode(c):
    cx, cy = c.cx, c.cy
    # A pointer over a frame: pick the camera to watch.
    c.shape(lambda p: p.polygon([(cx - 5, cy - 9), (cx - 5, cy + 7), (cx - 1, cy + 3),
                                 (cx + 2, cy + 9), (cx + 4.5, cy + 8), (cx + 1.5, cy + 2),
                                 (cx + 6.5, cy + 2)]))


def icon_pairing_mode(c):
    cx, cy = c.cx, c.cy
    # Two chain links on the diagonal: pair a camera into a position.
    def links(p):
        for dx in (-5.5, 5.5):
            box = (cx + dx - 7, cy - 4.5, cx + dx + 7, cy + 4.5)
            p.rounded(box, 4.5)
            p.erase_rounded((box[0] + STROKE, box[1] + STROKE, box[2] - STROKE, box[3] - STROKE), 2.5)

    c.turned(links, 45)


def icon_camera(number, status):
    """Camera N as a solid camera with its number knocked out, and a status lamp.

    offline: grey camera, hollow grey lamp; online: dark camera, green lamp;
    selected (on the accent face): white camera, green lamp.
    """
    def draw(c):
        cx, cy = c.cx, c.cy
        body = (cx - 12, cy - 6, cx + 5, cy + 8)
        lens = [(cx + 6, cy - 0.5), (cx + 11.5, cy - 4), (cx + 11.5, cy + 6), (cx + 6, cy + 2.5)]
        ink = c.ink
        if status == "offline" and not c.disabled:
            ink = PALETTE["ink_soft"]
        c.shape(lambda p: p.rounded(body, 3), ink)
        c.shape(lambda p: p.polygon(lens), ink)
        c.text(str(number), ((body[0] + body[2]) / 2, (body[1] + body[3]) / 2), 11, True, c.paper)
        lamp = (cx + 9.5, cy - 9.5)
        if status == "offline":
            lamp_colour = PALETTE["offline"] if not c.disabled else PALETTE["ink_faint"]
            c.shape(lambda p: p.ring(lamp, 3.5, 1.5), lamp_colour)
        else:
            lamp_colour = PALETTE["online"] if not c.disabled else (170, 214, 186)
            c.shape(lambda p: p.disc(lamp, 4.5), PALETTE["white"])
            c.shape(lambda p: p.disc(lamp, 3.5), lamp_colour)
    return draw


def icon_record(c):
    cx, cy = c.cx, c.cy
    if c.style == "record":
        c.shape(lambda p: p.ring((cx, cy), 8.5))
        c.shape(lambda p: p.disc((cx, cy), 5))
    else:
        colour = PALETTE["record"] if not c.disabled else (232, 190, 188)
        if c.look == "pressed":
            colour = PALETTE["record_dark"]
        c.shape(lambda p: p.disc((cx, cy), 7), colour)


def icon_play(c):
    cx, cy = c.cx, c.cy
    c.shape(lambda p: p.polygon([(cx - 5, cy - 8), (cx + 8, cy), (cx - 5, cy + 8)]))


def icon_wait(c):
    cx, cy = c.cx, c.cy
    # An hourglass: play was asked for, the gateway has not answered yet.
    c.shape(lambda p: p.line([(cx - 6, cy - 8), (cx + 6, cy - 8)]))
    c.shape(lambda p: p.line([(cx - 6, cy + 8), (cx + 6, cy + 8)]))
    c.shape(lambda p: p.line([(cx - 5, cy - 8), (cx - 5, cy - 5), (cx + 5, cy + 5), (cx + 5, cy + 8)]))
    c.shape(lambda p: p.line([(cx + 5, cy - 8), (cx + 5, cy - 5), (cx - 5, cy + 5), (cx - 5, cy + 8)]))
    c.shape(lambda p: p.polygon([(cx - 3.5, cy + 7), (cx + 3.5, cy + 7), (cx, cy + 3)]))


def icon_stop(c):
    cx, cy = c.cx, c.cy
    c.shape(lambda p: p.rounded((cx - 6, cy - 6, cx + 6, cy + 6), 2))


def speaker(c):
    cx, cy = c.cx - 4, c.cy
    c.shape(lambda p: p.polygon([(cx - 7, cy - 3.5), (cx - 3, cy - 3.5), (cx + 3, cy - 8.5),
                                 (cx + 3, cy + 8.5), (cx - 3, cy + 3.5), (cx - 7, cy + 3.5)]))
    return cx


def icon_unmuted(c):
    cx = speaker(c)
    cy = c.cy
    c.shape(lambda p: p.arc((cx + 1, cy - 6, cx + 11, cy + 6), 300, 60))
    c.shape(lambda p: p.arc((cx + 1, cy - 11, cx + 16, cy + 11), 300, 60))


def icon_muted(c):
    cx = speaker(c)
    cy = c.cy
    red = PALETTE["record"] if not c.disabled else (232, 190, 188)
    if c.look == "pressed":
        red = PALETTE["record_dark"]
    c.shape(lambda p: p.line([(cx + 7, cy - 4), (cx + 14, cy + 4)]), red)
    c.shape(lambda p: p.line([(cx + 14, cy - 4), (cx + 7, cy + 4)]), red)


def magnifier(c):
    cx, cy = c.cx - 2, c.cy - 2
    c.shape(lambda p: p.ring((cx, cy), 7))
    c.shape(lambda p: p.line([(cx + 5, cy + 5), (cx + 10, cy + 10)], 2.5))
    return cx, cy


def icon_zoom_out(c):
    cx, cy = magnifier(c)
    c.shape(lambda p: p.line([(cx - 3, cy), (cx + 3, cy)]))


def icon_zoom_in(c):
    cx, cy = magnifier(c)
    c.shape(lambda p: p.line([(cx - 3, cy), (cx + 3, cy)]))
    c.shape(lambda p: p.line([(cx, cy - 3), (cx, cy + 3)]))


def icon_more(c):
    cx, cy = c.cx, c.cy
    for dx in (-6, 0, 6):
        c.shape(lambda p, dx=dx: p.disc((cx + dx, cy), 2))


def icon_close(c):
    cx, cy = c.cx, c.cy
    c.shape(lambda p: p.line([(cx - 4, cy - 4), (cx + 4, cy + 4)], 1.8))
    c.shape(lambda p: p.line([(cx + 4, cy - 4), (cx - 4, cy + 4)], 1.8))


def icon_minimize(c):
    cx, cy = c.cx, c.cy
    c.shape(lambda p: p.line([(cx - 4.5, cy + 3), (cx + 4.5, cy + 3)], 1.8))


def icon_none(c):
    pass


def render_button(background, style, look, icon):
    face = button_face(background, style, look)
    icon(IconContext(face, icon_colour(style, look), style, look))
    return face


def render_text_button(background, style, look, label):
    face = button_face(background, style, look)
    context = IconContext(face, icon_colour(style, look), style, look)
    context.text(label, (context.cx, context.cy), 12, True)
    return face


def render_box(background, look, icon, danger):
    """A title-bar box button: flat until hovered."""
    face = background.copy()
    width, height = face.size
    ink = PALETTE["ink"]
    if look in ("over", "pressed"):
        fill = PALETTE["record"] if danger else PALETTE["accent_light"]
        if look == "pressed":
            fill = PALETTE["record_dark"] if danger else PALETTE["accent_dark"]
        paint_shape(face, fill, lambda p: p.rounded((0, 0, width, height), BUTTON_RADIUS - 2))
        ink = PALETTE["white"]
    icon(IconContext(face, ink, "plain", look))
    return face


# ---------------------------------------------------------------------------
# Skin writing


class SkinWriter:
    def __init__(self, folder, name, comment):
        self.folder = folder
        self.name = name
        self.comment = comment
        self.frame_lines = []
        self.button_lines = []
        self.panel_lines = []
        os.makedirs(os.path.join(folder, "images"), exist_ok=True)

    def save(self, image, file_name):
        path = os.path.join(self.folder, "images", file_name)
        image.save(path, optimize=True)
        return "images/" + file_name

    def button(self, element, images, pos, shown=True):
        attributes = " ".join('%s="%s"' % (look, images[look]) for look in LOOKS)
        where = ' pos="%d,%d"' % pos if pos else ""
        hidden = ' shown="false"' if not shown else ""
        self.button_lines.append('    <%s %s%s%s/>' % (element, attributes, where, hidden))

    def write(self):
        lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                 '<!-- Generated by sources/draw_skins.py; edit the sources, then run sources/regenerate.sh. -->',
                 '<Skin name="%s" author="VantorVideo" comment="%s" application="VantorVideo">'
                 % (self.name, self.comment)]
        lines += self.frame_lines
        if self.button_lines:
            lines.append('  <Buttons>')
            lines += self.button_lines
            lines.append('  </Buttons>')
        if self.panel_lines:
            lines.append('  <Panels>')
            lines += self.panel_lines
            lines.append('  </Panels>')
        lines.append('</Skin>')
        with open(os.path.join(self.folder, "skin.xml"), "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")


def save_looks(writer, prefix, render):
    """Renders and saves the four looks; returns their file names by look."""
    return {look: writer.save(render(look), "%s_%s.png" % (prefix, look)) for look in LOOKS}


def frame_xml(name, skin, title_bar, client_area, boxes):
    lines = ['  <SimpleFrame name="%s" skin="%s" movable="yes">' % (name, skin),
             '    <titleposition placement="left"/>',
             '    <titlefont name="DejaVu Sans" size="9" weight="bold"/>']
    for box, (pos, images) in boxes.items():
        lines.append('    <%s measure="%d,%d,%d,%d" normal="%s" over="%s" pressed="%s"/>'
                     % ((box,) + pos + BOX_SIZE + (images["normal"], images["over"], images["pressed"])))
    lines.append('    <titlebar measure="%d,%d,%d,%d"/>' % title_bar)
    lines.append('    <client_area measure="%d,%d,%d,%d"/>' % client_area)
    lines.append('  </SimpleFrame>')
    return lines


TITLE_HEIGHT = 24
# The title text starts right of the lens mark. The frame draws it with its
# bottom one pixel above the title bar's lower edge; a bar 4 pixels shorter
# than the strip centres the 15-pixel-high title font in the strip.
TITLE_LEFT = 28
TITLE_BAR_HEIGHT = TITLE_HEIGHT - 4
BOX_SIZE = (20, 18)
BOX_TOP = 3


def title_boxes(writer, face, width, close_only):
    """Close and minimize boxes at the right end of the title strip."""
    boxes = {}
    right = width - 8
    specs = [("closebox", "close", icon_close, True)]
    if not close_only:
        specs.append(("minimizebox", "minimize", icon_minimize, False))
    for element, prefix, icon, danger in specs:
        pos = (right - BOX_SIZE[0], BOX_TOP)
        crop = face.crop((pos[0], pos[1], pos[0] + BOX_SIZE[0], pos[1] + BOX_SIZE[1]))
        images = {look: writer.save(render_box(crop, look, icon, danger), "%s_%s.png" % (prefix, look))
                  for look in ("normal", "over", "pressed")}
        boxes[element] = (pos, images)
        right = pos[0] - 2
    return boxes, right


def build_frame(writer, name, size, client_area, decorate, close_only):
    """Draws a frame face with decorate(face), saves it with its boxes and writes
    its SimpleFrame description. Returns the face, from which buttons take the
    background they are drawn on."""
    face, silhouette = frame_face(size, TITLE_HEIGHT)
    decorate(face)
    draw_logo(face, (17, TITLE_HEIGHT / 2), 6.5)
    boxes, boxes_left = title_boxes(writer, face, size[0], close_only)
    cut_face = face.convert("RGBA")
    cut_face.putalpha(silhouette)
    frame_file = writer.save(cut_face, "frame.png")
    title_bar = (TITLE_LEFT, 0, boxes_left - TITLE_LEFT - 4, TITLE_BAR_HEIGHT)
    writer.frame_lines = frame_xml(name, frame_file, title_bar, client_area, boxes)
    return face


# ---------------------------------------------------------------------------
# The control panel

BUTTON = 34
BUTTON_GAP = 4
GROUP_GAP = 16
MARGIN = 12
ROW_TOP = TITLE_HEIGHT + 9
WELL_PAD = 3

# One row per logical button: the element stem and, for states 0, 1 and 2, the
# element suffix and its look (file prefix, face style, icon). A look of None
# reuses the state-0 images: that state is never shown.
def row(stem, look0, suffix1, look1, suffix2, look2):
    return (stem, [("", look0), (suffix1, look1), (suffix2, look2)])


PANEL_GROUPS = [
    [
        row("button_add", ("add", "plain", icon_add),
            "_dummy", None, "_active", ("add_active", "accent", icon_add)),
        row("button_selectMode", ("select", "plain", icon_select_mode),
            "_dummy1", None, "_active", ("select_active", "accent", icon_select_mode)),
        row("button_pairingMode", ("pairing", "plain", icon_pairing_mode),
            "_dummy1", None, "_active", ("pairing_active", "accent", icon_pairing_mode)),
    ],
    [
        row("button_cam%d" % n, ("cam%d_offline" % n, "plain", icon_camera(n, "offline")),
            "_online", ("cam%d_online" % n, "plain", icon_camera(n, "online")),
            "_active", ("cam%d_selected" % n, "accent", icon_camera(n, "selected")))
        for n in range(1, 5)
    ],
    [
        row("button_record", ("record", "plain", icon_record),
            "_dummy1", ("record_blink", "record", icon_record), "_dummy2", None),
        row("button_play", ("play", "plain", icon_play),
            "_dummy1", ("play_blink", "play", icon_play), "_dummy2", ("play_wait", "wait", icon_wait)),
        row("button_stop", ("stop", "plain", icon_stop), "_dummy1", None, "_dummy2", None),
    ],
    [
        row("button_mute", ("unmuted", "plain", icon_unmuted),
            "_dummy1", ("muted", "plain", icon_muted), "_dummy2", None),
        row("button_zoomOut", ("zoom_out", "plain", icon_zoom_out), "_dummy1", None, "_dummy2", None),
        row("button_zoomIn", ("zoom_in", "plain", icon_zoom_in), "_dummy1", None, "_dummy2", None),
        row("button_temp", ("more", "plain", icon_more), "_dummy1", None, "_dummy2", None),
    ],
]


def panel_geometry():
    """Button positions by group, and the panel width."""
    x = MARGIN
    groups = []
    for group in PANEL_GROUPS:
        positions = []
        for _ in group:
            positions.append((x, ROW_TOP))
            x += BUTTON + BUTTON_GAP
        x += GROUP_GAP - BUTTON_GAP
        groups.append(positions)
    width = x - GROUP_GAP + MARGIN
    return groups, width


def draw_main_skin(root):
    folder = os.path.join(root, "MiniVantorSkin")
    writer = SkinWriter(folder, "VantorVideo", "Control panel of VantorVideo")
    groups, width = panel_geometry()
    height = ROW_TOP + BUTTON + 11

    def wells(face):
        for positions in groups:
            first, last = positions[0], positions[-1]
            draw_well(face, (first[0] - WELL_PAD, first[1] - WELL_PAD,
                             last[0] + BUTTON + WELL_PAD, last[1] + BUTTON + WELL_PAD))

    client_area = (MARGIN, ROW_TOP, width - 2 * MARGIN, BUTTON)
    face = build_frame(writer, "PlayerFrame", (width, height), client_area, wells, close_only=False)

    default = save_looks(writer, "default", lambda look: render_button(
        Image.new("RGB", (BUTTON, BUTTON), PALETTE["well"]), "plain", look, icon_none))
    writer.button("default", default, None)

    for group, positions in zip(PANEL_GROUPS, groups):
        for (stem, states), pos in zip(group, positions):
            background = face.crop((pos[0], pos[1], pos[0] + BUTTON, pos[1] + BUTTON))
            first = None
            for suffix, spec in states:
                if spec is None:
                    images = first
                else:
                    prefix, style, icon = spec
                    images = save_looks(writer, prefix, lambda look: render_button(
                        background, style, look, icon))
                first = first or images
                writer.button(stem + suffix, images, pos)
    writer.write()


# ---------------------------------------------------------------------------
# The contact window

LIST_SIZE = (276, 370)
POPUP_MARGIN = 10
TEXT_BUTTON = (84, 28)
HINT_HEIGHT = 16
CONTACT_HINT = "Click to mark up to four gateway contacts"


def draw_contact_skin(root):
    folder = os.path.join(root, "MiniVantorUserContactSkin")
    writer = SkinWriter(folder, "VantorVideo Gateways", "Gateway accounts of VantorVideo")
    list_left = POPUP_MARGIN
    hint_top = TITLE_HEIGHT + 6
    list_top = hint_top + HINT_HEIGHT + 4
    width = LIST_SIZE[0] + 2 * POPUP_MARGIN
    row_top = list_top + LIST_SIZE[1] + 10
    height = row_top + TEXT_BUTTON[1] + 10

    def hint_and_rim(face):
        hint = text_mask((width, HINT_HEIGHT), CONTACT_HINT, 11, False, (width / 2, HINT_HEIGHT / 2))
        paint(face, PALETTE["ink_hint"], hint, (0, hint_top))
        # A thin rim around the list.
        x0, y0 = list_left - 1, list_top - 1
        x1, y1 = list_left + LIST_SIZE[0] + 1, list_top + LIST_SIZE[1] + 1
        paint_shape(face, PALETTE["well_edge"], lambda p: p.rect((x0, y0, x1, y1)))
        paint_shape(face, PALETTE["white"], lambda p: p.rect((x0 + 1, y0 + 1, x1 - 1, y1 - 1)))

    client_area = (list_left, list_top) + LIST_SIZE
    face = build_frame(writer, "popup", (width, height), client_area, hint_and_rim, close_only=True)

    cancel_pos = (width - POPUP_MARGIN - TEXT_BUTTON[0], row_top)
    ok_pos = (cancel_pos[0] - 8 - TEXT_BUTTON[0], row_top)
    default = save_looks(writer, "default", lambda look: render_button(
        Image.new("RGB", TEXT_BUTTON, PALETTE["frame_bottom"]), "plain", look, icon_none))
    writer.button("default", default, None)
    for stem, label, style, pos in (("button_ok", "OK", "accent", ok_pos),
                                    ("button_cancel", "Cancel", "plain", cancel_pos)):
        background = face.crop((pos[0], pos[1], pos[0] + TEXT_BUTTON[0], pos[1] + TEXT_BUTTON[1]))
        images = save_looks(writer, stem[len("button_"):],
                            lambda look: render_text_button(background, style, look, label))
        writer.button(stem, images, pos)
        # Only the first button of each group acts; the other two stay hidden so
        # they cannot catch its clicks.
        writer.button(stem + "_dummy1", images, pos, shown=False)
        writer.button(stem + "_dummy2", images, pos, shown=False)

    list_face = writer.save(Image.new("RGB", LIST_SIZE, PALETTE["white"]), "list_panel.png")
    writer.panel_lines = ['    <default background="%s" disabled="%s"/>' % (list_face, list_face),
                          '    <label_panel background="%s" disabled="%s"/>' % (list_face, list_face)]
    writer.write()


# ---------------------------------------------------------------------------
# The video window

# The window is resized freely, so its face is a nine-piece frame: corners that
# keep their size, edges that stretch along their side and a black body under
# the picture. The pieces are cut from one small face drawn like the others.
# The border pieces are the margins around the picture: the title strip and a
# gap above it, VIDEO_BORDER on the other three sides, which is also as wide
# as the frame's resize grips.
VIDEO_BORDER = 10
VIDEO_TOP = TITLE_HEIGHT + 8
# The top-left corner holds the lens mark, and the title starts one pixel right
# of it; the top-right corner holds the close box.
VIDEO_TOP_LEFT = TITLE_LEFT - 1
VIDEO_TOP_RIGHT = 8 + BOX_SIZE[0] + 8
# The stretched middle of each edge, and of the body, in the drawn face.
VIDEO_STRETCH = 8
VIDEO_BLACK = (0, 0, 0)


def frame_piece_xml(name, file_name):
    return '    <%s skin="%s"/>' % (name, file_name)


def draw_video_skin(root):
    folder = os.path.join(root, "MiniVantorVideoSkin")
    writer = SkinWriter(folder, "VantorVideo Video", "Live video window of VantorVideo")
    width = VIDEO_TOP_LEFT + VIDEO_STRETCH + VIDEO_TOP_RIGHT
    height = VIDEO_TOP + VIDEO_STRETCH + VIDEO_BORDER
    face, silhouette = frame_face((width, height), TITLE_HEIGHT)

    # A thin rim around the picture, which starts right inside it.
    x0, y0 = VIDEO_BORDER - 1, VIDEO_TOP - 1
    x1, y1 = width - VIDEO_BORDER + 1, height - VIDEO_BORDER + 1
    paint_shape(face, PALETTE["well_edge"], lambda p: p.rect((x0, y0, x1, y1)))
    paint_shape(face, VIDEO_BLACK, lambda p: p.rect((x0 + 1, y0 + 1, x1 - 1, y1 - 1)))
    draw_logo(face, (17, TITLE_HEIGHT / 2), 6.5)
    boxes, _ = title_boxes(writer, face, width, close_only=True)

    cut_face = face.convert("RGBA")
    cut_face.putalpha(silhouette)
    middle = (VIDEO_TOP_LEFT, VIDEO_TOP_LEFT + VIDEO_STRETCH)
    right = width - VIDEO_BORDER
    bottom = height - VIDEO_BORDER
    pieces = [
        ("top_left", (0, 0, VIDEO_TOP_LEFT, VIDEO_TOP)),
        ("top", (middle[0], 0, middle[1], VIDEO_TOP)),
        ("top_right", (middle[1], 0, width, VIDEO_TOP)),
        ("left", (0, VIDEO_TOP, VIDEO_BORDER, bottom)),
        ("right", (right, VIDEO_TOP, width, bottom)),
        ("bottom_left", (0, bottom, VIDEO_BORDER, height)),
        ("bottom", (middle[0], bottom, middle[1], height)),
        ("bottom_right", (right, bottom, width, height)),
        ("body", (middle[0], VIDEO_TOP, middle[1], bottom)),
    ]
    piece_lines = [frame_piece_xml(name, writer.save(cut_face.crop(box), name + ".png"))
                   for name, box in pieces]

    (close_x, close_y), close = boxes["closebox"]
    writer.frame_lines = [
        '  <Frame name="VideoFrame" movable="yes">',
        '    <titleposition placement="left"/>',
        '    <titlefont name="DejaVu Sans" size="9" weight="bold"/>',
        '    <titlebar height="%d"/>' % TITLE_HEIGHT,
        # Anchored to the top edge, the box keeps its distance from the right end.
        '    <closebox measure="%d,%d,%d,%d" relate_to="top" normal="%s" over="%s" pressed="%s"/>'
        % ((close_x, close_y) + BOX_SIZE + (close["normal"], close["over"], close["pressed"])),
    ] + piece_lines + ['  </Frame>']
    writer.write()


# ---------------------------------------------------------------------------
# Tray icons


def draw_tray_icon(size, connected):
    """The tray picture: the lens mark on a rounded tile with a status lamp.

    Connected: accent tile, closed lens ring, green lamp. Connecting: grey tile,
    lens ring broken like a spinner, amber lamp, so the two differ in shape as
    well as in colour.
    """
    tile_colour = PALETTE["accent"] if connected else (120, 131, 146)
    lamp_colour = PALETTE["online"] if connected else PALETTE["wait"]
    radius = max(3, size * 0.22)
    centre = (size * 0.44, size * 0.44)
    lamp = (size * 0.78, size * 0.78)
    ring_radius = size * 0.31
    ring_width = max(1.6, size * 0.095)

    tile = coverage((size, size), lambda p: p.rounded((0, 0, size, size), radius))
    gap = coverage((size, size), lambda p: p.disc(lamp, size * 0.24))
    lamp_mask = coverage((size, size), lambda p: p.disc(lamp, size * 0.17))
    # The lamp sits in a notch cut out of the tile.
    alpha = ImageChops.lighter(ImageChops.subtract(tile, gap), lamp_mask)

    image = Image.new("RGB", (size, size), tile_colour)
    if connected:
        paint_shape(image, PALETTE["white"], lambda p: p.ring(centre, ring_radius, ring_width))
    else:
        box = (centre[0] - ring_radius, centre[1] - ring_radius,
               centre[0] + ring_radius, centre[1] + ring_radius)
        paint_shape(image, PALETTE["white"], lambda p: p.arc(box, 200, 70, ring_width))
    paint_shape(image, PALETTE["white"], lambda p: p.disc(centre, size * 0.12))
    paint(image, lamp_colour, lamp_mask)
    result = image.convert("RGBA")
    # Tray pictures are blended, not cut, so the icon keeps its soft edges.
    result.putalpha(alpha)
    return result


def draw_tray_icons(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for name, connected in (("CorvaneIcon", True), ("CorvaneIconConnecting", False)):
        for size in (16, 24, 32, 48):
            draw_tray_icon(size, connected).save(os.path.join(out_dir, "%s-%d.png" % (name, size)),
                                                 optimize=True)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: draw_skins.py <skinfiles folder> <icon work folder>\n")
        return 2
    root, icon_dir = sys.argv[1], sys.argv[2]
    draw_main_skin(root)
    draw_contact_skin(root)
    draw_video_skin(root)
    draw_tray_icons(icon_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
