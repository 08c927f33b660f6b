"""Sprite sheets from the SVG sources in content/art/src/ (see sheets.json there).

Each sheet is composed as one SVG (every sprite embedded as an SVG picture at
its packed place) and rasterised by librsvg's rsvg-convert twice: 1x into
content/art/NAME.png and 2x into content/art/hd/NAME.png, each with the sheet
description the engine reads. A map sheet also writes a prefab that places its
pieces where the map's SVG draws them.
"""
import base64
import copy
import json
import os
import subprocess
import tempfile
import xml.etree.ElementTree as ET

from PIL import Image

SVG_NS = 'http://www.w3.org/2000/svg'
ET.register_namespace('', SVG_NS)
ET.register_namespace('xlink', 'http://www.w3.org/1999/xlink')
DETAIL = 2       # an SVG inside an SVG is drawn at this many times its place's size
PAD = 2          # pixels at 1x between sprites, so filtering never reads a neighbour
SHEET_WIDTH = 1024
# How far a sprite's covered share of its place on the sheet may stray from its source drawn
# alone before the sheet is refused, as a share of the source's own (at least a hundredth of
# the place): librsvg draws an embedded picture through a loader that may be missing, and then
# draws nothing and says nothing. The shipped sheets stray by under 0.3%.
COVERAGE_SLACK = 0.1


def tag(element):
    return element.tag.split('}')[-1]


def number_list(text):
    return [float(v) for v in text.replace(',', ' ').split()]


def svg_size(root):
    if root.get('width') and root.get('height'):
        return float(root.get('width').rstrip('px')), float(root.get('height').rstrip('px'))
    box = number_list(root.get('viewBox'))
    return box[2], box[3]


class Emoji:
    """Pictures of the pinned open emoji set, by name."""

    def __init__(self, top):
        path = os.path.join(top, 'node_modules', '@iconify-json', 'fluent-emoji-flat', 'icons.json')
        with open(path, encoding='utf-8') as f:
            data = json.load(f)
        self.icons = data['icons']
        self.size = (data.get('width', 16), data.get('height', 16))

    def svg(self, name):
        if name not in self.icons:
            raise SystemExit(f'no emoji named {name!r}')
        icon = self.icons[name]
        w, h = icon.get('width', self.size[0]), icon.get('height', self.size[1])
        return (f'<svg xmlns="{SVG_NS}" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
                f'{icon["body"]}</svg>')


class Source:
    """One sprite's picture: an SVG document text and its size at 1x."""

    def __init__(self, text, size):
        self.text, self.size = text, size


def load_svg(src_dir, name):
    """The document, with the SVG pictures it links (by relative name) carried inside it."""
    path = os.path.join(src_dir, name)
    root = ET.parse(path).getroot()
    for e in root.iter():
        if tag(e) != 'image':
            continue
        for key in ('href', '{http://www.w3.org/1999/xlink}href'):
            href = e.get(key)
            if href and href.endswith('.svg') and ':' not in href:
                linked = ET.tostring(load_svg(os.path.dirname(path), href), encoding='unicode')
                w, h = float(e.get('width')), float(e.get('height'))
                e.set(key, data_uri(sized(linked, w * DETAIL, h * DETAIL)))
    return root


def element_view(root, element_id, keep_all=False):
    """The document showing only one element (its defs kept), cropped to its data-box."""
    doc = copy.deepcopy(root)
    parents = {child: parent for parent in doc.iter() for child in parent}
    target = next((e for e in doc.iter() if e.get('id') == element_id), None)
    if target is None:
        raise SystemExit(f'no element {element_id!r}')
    if not keep_all:
        node = target
        while node in parents:
            parent = parents[node]
            for sibling in parent:
                if sibling is not node and tag(sibling) not in ('defs', 'style'):
                    sibling.set('display', 'none')
            node = parent
    x, y, w, h = number_list(target.get('data-box'))
    doc.set('viewBox', f'{x} {y} {w} {h}')
    doc.set('width', str(w))
    doc.set('height', str(h))
    return ET.tostring(doc, encoding='unicode'), (w, h)


def without_class(root, cls):
    """The document with every element of a class hidden."""
    doc = copy.deepcopy(root)
    for e in doc.iter():
        if cls in (e.get('class') or '').split():
            e.set('display', 'none')
    return ET.tostring(doc, encoding='unicode')


def source_of(entry, src_dir, emoji):
    size = entry.get('size')
    if 'emoji' in entry:
        text = emoji.svg(entry['emoji'])
        if 'back' in entry:
            # An emoji on a drawn background (a portrait's frame, a badge).
            back = load_svg(src_dir, entry['back'])
            bw, bh = svg_size(back)
            inset = entry.get('inset', 0.12)
            iw, ih = bw * (1 - 2 * inset), bh * (1 - 2 * inset)
            inner = data_uri(sized(text, iw * DETAIL, ih * DETAIL))
            back_text = sized(ET.tostring(back, encoding='unicode'), bw * DETAIL, bh * DETAIL)
            text = (f'<svg xmlns="{SVG_NS}" width="{bw}" height="{bh}" viewBox="0 0 {bw} {bh}">'
                    f'<image width="{bw}" height="{bh}" href="{data_uri(back_text)}"/>'
                    f'<image x="{bw * inset}" y="{bh * inset}" width="{iw}" height="{ih}" href="{inner}"/></svg>')
            natural = (bw, bh)
        else:
            natural = emoji.size
        return Source(text, tuple(size) if size else natural)
    root = load_svg(src_dir, entry['svg'])
    if 'element' in entry:
        text, natural = element_view(root, entry['element'])
    else:
        text, natural = ET.tostring(root, encoding='unicode'), svg_size(root)
    return Source(text, tuple(size) if size else natural)


def sized(text, w, h):
    """The document drawn at w x h pixels: librsvg rasterises an embedded SVG at its own size."""
    root = ET.fromstring(text)
    if not root.get('viewBox'):
        ow, oh = svg_size(root)
        root.set('viewBox', f'0 0 {ow} {oh}')
    root.set('width', f'{w:g}')
    root.set('height', f'{h:g}')
    return ET.tostring(root, encoding='unicode')


def data_uri(text):
    return 'data:image/svg+xml;base64,' + base64.b64encode(text.encode('utf-8')).decode('ascii')


def pack(sizes, width):
    """Shelf packing, tallest first; returns top-left places and the sheet's height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0]))
    places = [None] * len(sizes)
    x = y = shelf = 0
    for i in order:
        w, h = sizes[i]
        if x + w > width and x > 0:
            x, y, shelf = 0, y + shelf + PAD, 0
        places[i] = (x, y)
        x += w + PAD
        shelf = max(shelf, h)
    return places, y + shelf


def map_entries(sheet, src_dir):
    """A map's ground and its pieces, each piece a sprite standing on its base."""
    root = load_svg(src_dir, sheet['map'])
    w, h = svg_size(root)
    view = number_list(root.get('viewBox')) if root.get('viewBox') else [0, 0, w, h]
    entries = [{'id': sheet['groundId'], 'text': without_class(root, 'piece'), 'size': (w, h),
                'source': sheet['map']}]
    pieces, spots = [], []
    for e in root.iter():
        classes = (e.get('class') or '').split()
        if 'piece' in classes:
            text, size = element_view(root, e.get('id'))
            bx, by, bw, bh = number_list(e.get('data-box'))
            entries.append({'id': e.get('id'), 'text': text, 'size': size, 'pivot': [0.5, 0.0],
                            'source': f"{sheet['map']}#{e.get('id')}"})
            order = int(e.get('data-order', '2'))
            pieces.append((e.get('id'), bx + bw / 2, by + bh, order))
        elif 'spot' in classes:
            spots.append((e.get('id'), float(e.get('cx')), float(e.get('cy'))))
    return entries, view, pieces, spots


def map_prefab(sheet, view, pieces, spots):
    """Places the pieces around the ground's centre, in world units."""
    ppu = sheet['pixelsPerUnit']
    vx, vy, w, h = view

    def at(x, y):
        return [round((x - vx - w / 2) / ppu, 3), round((h / 2 - (y - vy)) / ppu, 3)]

    children = [{'name': 'Ground', 'components': [
        {'type': 'SpriteRenderer', 'sprite': '@' + sheet['groundId'], 'sortingOrder': sheet.get('groundOrder', 0)}]}]
    for pid, x, y, order in pieces:
        children.append({'name': pid, 'position': at(x, y), 'components': [
            {'type': 'SpriteRenderer', 'sprite': '@' + pid, 'sortingOrder': order}]})
    if spots:
        children.append({'name': 'Spots', 'children': [
            {'name': sid.removeprefix('spot-'), 'position': at(x, y)} for sid, x, y in spots]})
    return {'name': sheet['prefabRoot'], 'children': children}


def source_name(entry):
    """Where a sprite's picture comes from, as a designer would look for it."""
    if 'source' in entry:
        return entry['source']
    if 'emoji' in entry:
        named = f"emoji {entry['emoji']}"
        return f"{named} on {entry['back']}" if 'back' in entry else named
    return entry['svg'] + (f"#{entry['element']}" if 'element' in entry else '')


def rasterise(text, png_path, zoom=1):
    with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False, encoding='utf-8') as f:
        f.write(text)
        svg_path = f.name
    try:
        subprocess.run(['rsvg-convert', '--zoom', str(zoom), '--output', png_path, svg_path], check=True)
    finally:
        os.unlink(svg_path)


def coverage(image, box=None):
    """The covered share of an RGBA picture (or of a box in it): 0 transparent, 1 opaque."""
    alpha = image.getchannel('A')
    if box:
        alpha = alpha.crop(box)
    w, h = alpha.size
    return sum(i * n for i, n in enumerate(alpha.histogram())) / (255 * max(1, w * h))


def alone_coverages(entries, sizes):
    """Each sprite's source drawn on its own, as librsvg draws a document without embedding it."""
    shares = []
    with tempfile.TemporaryDirectory() as folder:
        png_path = os.path.join(folder, 'alone.png')
        for e, (w, h) in zip(entries, sizes):
            rasterise(sized(e['text'], w, h), png_path)
            with Image.open(png_path) as image:
                shares.append(coverage(image.convert('RGBA')))
    return shares


def coverage_faults(sheet, png_path, scale, entries, places, sizes, alone):
    faults = []
    with Image.open(png_path) as image:
        image = image.convert('RGBA')
        for e, (x, y), (w, h), want in zip(entries, places, sizes, alone):
            got = coverage(image, (x * scale, y * scale, (x + w) * scale, (y + h) * scale))
            where = f"{sheet['name']}.png at {scale}x: sprite {e['id']} from {source_name(e)}"
            if got == 0:
                faults.append(f'{where} renders fully transparent')
            elif abs(got - want) > max(0.01, COVERAGE_SLACK * want):
                faults.append(f'{where} covers {got:.0%} of its place; its source alone covers {want:.0%}')
    return faults


def build_sheet(sheet, src_dir, art_dir, emoji):
    entries, prefab = [], None
    if 'map' in sheet:
        entries, view, pieces, spots = map_entries(sheet, src_dir)
        prefab = map_prefab(sheet, view, pieces, spots)
    for entry in sheet.get('sprites', []):
        source = source_of(entry, src_dir, emoji)
        entries.append(dict(entry, text=source.text, size=source.size))
    sizes = [(int(round(e['size'][0])), int(round(e['size'][1]))) for e in entries]
    width = max([SHEET_WIDTH] + [s[0] for s in sizes])
    places, height = pack(sizes, width)

    def composed(scale):
        parts = []
        for e, (x, y), (w, h) in zip(entries, places, sizes):
            href = data_uri(sized(e['text'], w * scale, h * scale))
            image = f'<image width="{w}" height="{h}" preserveAspectRatio="none" href="{href}"/>'
            if e.get('flip'):
                parts.append(f'<g transform="translate({x + w} {y}) scale(-1 1)">{image}</g>')
            else:
                parts.append(f'<g transform="translate({x} {y})">{image}</g>')
        return (f'<svg xmlns="{SVG_NS}" width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
                + ''.join(parts) + '</svg>')

    ppu = sheet.get('pixelsPerUnit', 100)
    alone = alone_coverages(entries, sizes)
    for scale, folder in ((1, art_dir), (2, os.path.join(art_dir, 'hd'))):
        os.makedirs(folder, exist_ok=True)
        # Drawn beside the sheet and checked before it replaces it, so a refused sheet leaves the old one.
        png_path = os.path.join(folder, sheet['name'] + '.png')
        drawn_path = png_path + '.drawn'
        rasterise(composed(scale), drawn_path, scale)
        faults = coverage_faults(sheet, drawn_path, scale, entries, places, sizes, alone)
        if faults:
            os.unlink(drawn_path)
            raise SystemExit('\n'.join(faults))
        os.replace(drawn_path, png_path)
        described = []
        for e, (x, y), (w, h) in zip(entries, places, sizes):
            sprite = {'id': e['id'], 'rectPosition': [x * scale, (height - y - h) * scale],
                      'rectSize': [w * scale, h * scale]}
            if 'pivot' in e:
                sprite['pivot'] = e['pivot']
            if 'pixelsPerUnit' in e:
                # A sprite drawn larger or smaller than its sheet's scale (big frame corners).
                sprite['pixelsPerUnit'] = e['pixelsPerUnit'] * scale
            for side, value in zip(('borderLeft', 'borderBottom', 'borderRight', 'borderTop'),
                                   e.get('border', [])):
                sprite[side] = value * scale
            described.append(sprite)
        write_json(os.path.join(folder, sheet['name'] + '.sheet.json'),
                   {'pixelsPerUnit': ppu * scale, 'sprites': described})
    return prefab


def write_json(path, data):
    with open(path, 'w', encoding='utf-8') as f:
        json.dump(data, f, indent=1)
        f.write('\n')


def regenerate(top, out):
    src_dir = os.path.join(top, 'content', 'art', 'src')
    art_dir = os.path.join(out, 'content', 'art')
    with open(os.path.join(src_dir, 'sheets.json'), encoding='utf-8') as f:
        sheets = json.load(f)['sheets']
    emoji = Emoji(top)
    for sheet in sheets:
        prefab = build_sheet(sheet, src_dir, art_dir, emoji)
        if prefab:
            os.makedirs(os.path.join(out, 'content', 'prefabs'), exist_ok=True)
            write_json(os.path.join(out, 'content', 'prefabs', sheet['prefab'] + '.json'), prefab)
        print('sheet', sheet['name'])
