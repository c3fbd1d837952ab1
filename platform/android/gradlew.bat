@rem Runs the Gradle version this project names (gradle\wrapper\gradle-wrapper.properties),
@rem downloading it once into the Gradle user home. The wrapper's jar is not kept in the
@rem repository; README.md beside this file says how to add it with one command.
@echo off
setlocal
set HERE=%~dp0
set JAR=%HERE%gradle\wrapper\gradle-wrapper.jar
if not exist "%JAR%" (
  echo gradlew: %JAR% is missing. 1>&2
  echo Add it once with a Gradle of your own, in this folder: gradle wrapper --gradle-version 9.1.0 1>&2
  exit /b 1
)
set JAVA_EXE=java.exe
if defined JAVA_HOME set JAVA_EXE=%JAVA_HOME%\bin\java.exe
"%JAVA_EXE%" %DEFAULT_JVM_OPTS% %JAVA_OPTS% %GRADLE_OPTS% -Xmx64m -Xms64m "-Dorg.gradle.appname=gradlew" -classpath "%JAR%" org.gradle.wrapper.GradleWrapperMain %*
exit /b %ERRORLEVEL%
