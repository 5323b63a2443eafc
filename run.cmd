@echo off
rem run.cmd: ./run for Windows, in cmd.exe and in PowerShell (.\run there). It builds lessons,
rem ./run's own program (tool/), with CMake where needed, then hands it every argument. Today
rem lessons lists the programs (.\run alone) and shows the help (.\run --help); for the other
rem jobs it says how to do them with ./run in bash (MSYS2, Git Bash) or with CMake alone.
setlocal
set "root=%~dp0"
where cmake >nul 2>nul
if errorlevel 1 (
    >&2 echo ./run: to build the programs, install CMake and Ninja. See Install in README.md.
    exit /b 2
)
set "log=%root%build\lessons-build.log"
pushd "%root%"
if not exist "build\release\build.ninja" (
    >&2 echo ./run: setting up the build in build\release ^(the first time only^)...
    if not exist build mkdir build
    call cmake --preset release >"%log%" 2>&1
    if errorlevel 1 (
        type "%log%" 1>&2
        popd
        exit /b 1
    )
)
rem The build tool decides whether anything changed; "call", in case cmake is a script itself.
call cmake --build build\release --target lessons >"%log%" 2>&1
if errorlevel 1 (
    type "%log%" 1>&2
    popd
    exit /b 1
)
popd
"%root%build\release\bin\lessons.exe" %*
exit /b %errorlevel%
