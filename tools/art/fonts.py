"""The display font: Baloo 2 (SIL Open Font License), pinned as the npm package
@fontsource/baloo-2, whose web fonts fonttools turns back into the TrueType
files the engine reads (content/fonts/). Its Latin cut is what the game's text
needs; the web data carries it cut further to the glyphs the content uses
(tools/art/stage-web-content).
"""
import os
import shutil

from fontTools.ttLib import TTFont

WEIGHTS = {'Baloo2-Medium.ttf': 500, 'Baloo2-Bold.ttf': 700}


def regenerate(top):
    package = os.path.join(top, 'node_modules', '@fontsource', 'baloo-2')
    out = os.path.join(top, 'content', 'fonts')
    for name, weight in WEIGHTS.items():
        font = TTFont(os.path.join(package, 'files', f'baloo-2-latin-{weight}-normal.woff'))
        font.flavor = None
        font.save(os.path.join(out, name))
        print('font', name)
    shutil.copyfile(os.path.join(package, 'LICENSE'), os.path.join(out, 'LICENSE-Baloo2.txt'))
