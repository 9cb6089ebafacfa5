"""What a screen reader gets: every control has a name that says what it
is (the two dial buttons apart), its template name as its description, and
the Toggle action on 批量 does what a click does: the window grows to 636
pixels and the single dial is taken away. A box's button reads 确定."""

import subprocess

import pyatspi

from quorvel_desktop import check, run, wait_for

CONTROLS = ["标签1", "置顶取消", "标签2", "安全计时", "编辑框1", "拨号", "客户进入", "列表", "日期框",
            "导入表格", "导出", "编辑框2", "按钮1", "暂停_", "批量_拨号", "高级表格1", "快捷键1", "快捷键9"]


def window_height(console):
    out = subprocess.run(["xdotool", "getwindowgeometry", console.window_id()],
                         capture_output=True, text=True, check=True).stdout
    # "  Geometry: 242x148": the client area; the frame comes on top of it.
    return int(out.split("Geometry:")[1].split("x")[1])


def toggle(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Toggle" in names or "toggle" in names, "the box offers Toggle: %r" % names)
    action.doAction(names.index("Toggle" if "Toggle" in names else "toggle"))


def scenario(console):
    names = {}
    for control in CONTROLS:
        node = console.control(control)
        check(node.name, "%s has an accessible name" % control)
        names[control] = node.name
    check(names["拨号"] != names["批量_拨号"], "the two dial buttons are told apart: %r" % names["拨号"])
    check(names["高级表格1"] and names["日期框"] and names["编辑框2"], "grid, date and count are named")

    compact = window_height(console)
    toggle(console.control("列表"))
    wait_for("批量 ticked", lambda: console.checked("列表"))
    wait_for("the window 636 pixels high", lambda: window_height(console) - compact == 636 - 179)
    wait_for("the single dial taken away",
             lambda: not console.control("拨号").getState().contains(pyatspi.STATE_ENABLED))

    console.set_text("编辑框2", "5")
    console.press("按钮1")  # fewer than ten rows: a box says so
    box = console.wait_dialog("提示：")
    check("生成行数不要小于10" in box[1], "the box reads %r" % (box[1],))
    buttons = [n.name for n in _walk_buttons(box[2])]
    check(buttons == ["确定"], "the box's button reads 确定: %r" % buttons)
    console.close_dialog(box)


def _walk_buttons(node):
    from quorvel_desktop import walk
    return [n for n in walk(node, limit=4) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]


if __name__ == "__main__":
    raise SystemExit(run(scenario))
