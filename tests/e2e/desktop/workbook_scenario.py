"""Import and export through the real console, its real file dialog and
real files: the operator picks a workbook, sees the table, saves it under a
name typed without extension, and the saved file is handed to the desktop's
launcher once the box is closed."""

import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["QUORVEL_SOURCE_DIR"], "tests", "e2e", "desktop"))
from quorvel_desktop import check, fresh, run, wait_for, walk  # noqa: E402

import pyatspi  # noqa: E402

TOOL = os.path.join(os.environ["QUORVEL_SOURCE_DIR"], "tests", "console", "workbook", "workbook_tool.py")
WORK = tempfile.mkdtemp(prefix="quorvel-workbook-")
OPENED = os.path.join(WORK, "opened.txt")

# The desktop launcher, as the console finds it on PATH: it writes down what it was asked to open.
launcher_dir = os.path.join(WORK, "bin")
os.mkdir(launcher_dir)
launcher = os.path.join(launcher_dir, "xdg-open")
# It also notes whether the test had closed the box yet when it ran.
BOX_CLOSED = os.path.join(WORK, "box-closed")
WHEN = os.path.join(WORK, "opened-when.txt")
with open(launcher, "w") as f:
    f.write('#!/bin/sh\nif [ -e "%s" ]; then echo after > "%s"; else echo before > "%s"; fi\n'
            % (BOX_CLOSED, WHEN, WHEN))
    f.write('printf "%%s\\n" "$#" "$@" > "%s.tmp" && mv "%s.tmp" "%s"\n' % (OPENED, OPENED, OPENED))
os.chmod(launcher, stat.S_IRWXU)
os.environ["PATH"] = launcher_dir + os.pathsep + os.environ["PATH"]

ROWS = [["张三", "013800138000", "占线", ">>>"], ["李四", "13900000000", "", ""]]


def workbook_tool(*args, data=None):
    out = subprocess.run(["/usr/bin/python3", TOOL] + list(args), input=data, capture_output=True,
                         text=True, check=True)
    return out.stdout


def file_dialog(console, title):
    return wait_for("the %r file dialog" % title, lambda: next(
        (w for w in (fresh(console.app).getChildAtIndex(i) for i in range(console.app.childCount))
         if w is not None and w.getRole() == pyatspi.ROLE_DIALOG and w.name == title), None))


def choose(console, title, path, button):
    dialog = file_dialog(console, title)
    nodes = list(walk(dialog, limit=8))
    # The dialog speaks Chinese: 文件名称(N): and 打开(O) / 保存(S).
    name_box = next(n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n.name.startswith("文件名称"))
    name_box.queryEditableText().setTextContents(path)
    press = next(n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.startswith(button))
    # The dialog enables its button once it has taken in the name.
    wait_for("the name in the box and %r enabled" % button,
             lambda: fresh(name_box).queryText().getText(0, -1) == path
             and fresh(press).getState().contains(pyatspi.STATE_ENABLED))
    press.queryAction().doAction(0)


def box_with(console, title, text):
    return wait_for("box %r under %r" % (text, title), lambda: next(
        (b for b in console.dialogs() if b[0] == title and text in b[1]), None))


def scenario(console):
    source = os.path.join(WORK, "客户.xlsx")
    workbook_tool("write", source, data=json.dumps({"sheets": [ROWS]}))

    console.press("导入表格")
    choose(console, "打开", source, "打开")
    done = box_with(console, "信息：", "加载完成!")
    check(console.grid_rows() == 2, "two rows imported, not %d" % console.grid_rows())
    for r, row in enumerate(ROWS, start=1):
        for c, text in enumerate(row):
            check(console.grid_cell(r, c) == text, "cell %d,%d reads %r" % (r, c, console.grid_cell(r, c)))
    console.close_dialog(done)

    console.press("导出")
    choose(console, "另存为", os.path.join(WORK, "结果"), "保存")
    saved = os.path.join(WORK, "结果.xls")
    success = box_with(console, "信息：", "导出成功!")
    check(not os.path.exists(WHEN), "nothing is opened before the box is closed")
    open(BOX_CLOSED, "w").close()
    console.close_dialog(success)
    wait_for("the launcher to run", lambda: os.path.exists(OPENED))
    with open(WHEN) as f:
        check(f.read().strip() == "after", "nothing is opened before the box is closed")
    with open(OPENED) as f:
        check(f.read().splitlines() == ["1", saved], "the launcher got the saved path alone")

    sheet = json.loads(workbook_tool("read", saved))["rows"]
    texts = [[cell["v"] or "" for cell in row] for row in sheet]
    check(texts == [["名称", "联系方式", "跟进记录", "状态"]] + ROWS, "the saved sheet: %r" % texts)
    check(console.close() == 0, "the console ends with status 0")


status = run(scenario)
shutil.rmtree(WORK, ignore_errors=True)
sys.exit(status)
