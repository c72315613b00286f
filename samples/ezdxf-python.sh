# Sourced by the scripts that read written DXF files back: `ezdxf_python` prints the first of
# python3 and /usr/bin/python3 that has ezdxf (a python3 of its own on PATH may lack it), or
# nothing when none has it (scripts/install-deps.sh installs python3-ezdxf).
ezdxf_python() {
  local candidate
  for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import ezdxf' 2> /dev/null; then
      echo "$candidate"
      return 0
    fi
  done
}
