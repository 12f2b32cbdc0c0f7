# cmake-format: the layout of the CMake files, checked by ./test.sh (tools/check_format.sh).
with section("format"):
    line_width = 100
    tab_size = 4
    dangle_parens = False
    max_pargs_hwrap = 8
    max_subgroups_hwrap = 3
    max_rows_cmdline = 3

with section("markup"):
    # Comments are prose, kept as written.
    enable_markup = False
