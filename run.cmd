@echo off
rem run.cmd: ./run for Windows, in cmd.exe and in PowerShell (.\run there). It builds lessons,
rem ./run's own program (tool/), with CMake where needed, then hands it every argument, as ./run
rem does in bash: every job of ./run is lessons' own, on every system.
setlocal
set "root=%~dp0"
rem What is missing to build, said as ./run says it: checked where CMake is not found or the
rem build is not set up yet, so that a build that works costs no more than a look at one file.
set "check="
where cmake >nul 2>nul || set "check=yes"
if not exist "%root%build\release\build.ninja" set "check=yes"
if defined check call :need_tools || exit /b 2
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
rem The first build of lessons takes a minute or more: the build tool shows its steps as they go
rem (at a console, Ninja rewrites one line with the steps done of all), and what it says of a
rem failure is on the screen already. Later builds are quiet unless they fail.
if not exist "build\release\bin\lessons.exe" (
    >&2 echo ./run: building ./run's own program, lessons, in build\release ^(the first time only^)...
    call cmake --build build\release --target lessons 1>&2
    if errorlevel 1 (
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

rem need_tools: says which of CMake, Ninja and a C++ compiler (the one CXX names, where it is
rem set) is missing, and fails; else succeeds.
:need_tools
set "missing="
where cmake >nul 2>nul || set "missing=, CMake"
where ninja >nul 2>nul || set "missing=%missing%, Ninja"
if defined CXX goto :given_compiler
set "compiler=a C++ compiler"
for %%c in (cl c++ g++ clang++) do where %%c >nul 2>nul && set "compiler="
goto :compiler_known
:given_compiler
set "compiler=a C++ compiler (CXX is '%CXX%')"
where "%CXX%" >nul 2>nul && set "compiler="
if exist "%CXX%" set "compiler="
:compiler_known
if defined compiler set "missing=%missing%, %compiler%"
if not defined missing exit /b 0
>&2 echo ./run: to build the programs, install %missing:~2%. See Install in README.md.
exit /b 1
