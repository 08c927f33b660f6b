"""The display font: Baloo 2 (SIL Open Font License), pinned as the npm package
@fontsource/baloo-2, whose web fonts fonttools turns back into the TrueType
files the engine reads (content/fonts/). Its Latin cut is what the game's text
needs; the web data carries it cut further to the glyphs the content uses
(tools/art/stage-web-content). A few symbols the UI draws as text (check marks,
play triangles, stars, notes) are not in Baloo 2; they are borrowed from DejaVu
Sans (content/fonts/LICENSE-DejaVu.txt), scaled to Baloo's em and set on its
baseline.
"""
import os
import shutil

from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

WEIGHTS = {'Baloo2-Medium.ttf': 500, 'Baloo2-Bold.ttf': 700}
BORROWED = '✓✗✔✘▸◂▶◀▴▾★☆●○♪♫⚠'


def borrow(font, donor, text):
    """Adds the donor's glyphs for `text` that the font lacks, outlines decomposed."""
    scale = font['head'].unitsPerEm / donor['head'].unitsPerEm
    cmap, donor_cmap = font.getBestCmap(), donor.getBestCmap()
    donor_glyphs = donor.getGlyphSet()
    glyf = font['glyf']
    glyf.glyphOrder = list(font.getGlyphOrder())
    for char in text:
        code = ord(char)
        if code in cmap or code not in donor_cmap:
            continue
        source = donor_cmap[code]
        recorded = DecomposingRecordingPen(donor_glyphs)
        donor_glyphs[source].draw(recorded)
        pen = TTGlyphPen(None)
        recorded.replay(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
        name = f'uni{code:04X}'
        glyf[name] = pen.glyph()
        advance, _ = donor['hmtx'][source]
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        font['hmtx'][name] = (round(advance * scale), getattr(glyph, 'xMin', 0))
        for table in font['cmap'].tables:
            if table.isUnicode():
                table.cmap[code] = name
    font.setGlyphOrder(glyf.glyphOrder)


def regenerate(top, out_top):
    package = os.path.join(top, 'node_modules', '@fontsource', 'baloo-2')
    out = os.path.join(out_top, 'content', 'fonts')
    os.makedirs(out, exist_ok=True)
    for name, weight in WEIGHTS.items():
        # The source's own timestamp is kept, so the same inputs give the same bytes.
        font = TTFont(os.path.join(package, 'files', f'baloo-2-latin-{weight}-normal.woff'), recalcTimestamp=False)
        font.flavor = None
        borrow(font, TTFont(os.path.join(top, 'content', 'fonts', 'DejaVuSans.ttf')), BORROWED)
        font.save(os.path.join(out, name))
        print('font', name)
    shutil.copyfile(os.path.join(package, 'LICENSE'), os.path.join(out, 'LICENSE-Baloo2.txt'))
